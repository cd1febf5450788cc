// The real program in tmux: the catalogue file read at start-up under a name that differs
// in case, saved again from the main menu byte for byte, and no save question afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "support/catalog_bytes.h"
#include "support/option_file_writer.h"
#include "support/temp_tree.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

using namespace catfile;

// Every kind of record, as a save writes them: a description of 255 characters and 25
// keywords on a volume with an inner space in its label, a path of 40 characters, an
// archive with members of kind 2 that carry their own description and keywords (each
// description line filled to 40, as the reader leaves it), a file of
// 2,147,483,647 bytes, a subdirectory whose path was emptied, and a second volume.
std::string catalogueBytes() {
    std::string longDescription;
    for (int i = 0; i < 255; ++i)
        longDescription += static_cast<char>('a' + i % 26);
    std::string keywords;
    for (int i = 0; i < 25; ++i) {
        std::string keyword = "K";
        keyword += std::to_string(i);
        keywords += padded<10>(keyword).str();
    }
    std::string path40 = "\\PROJECTS\\VELKOR\\SOURCE\\CATALOG\\";
    path40 += std::string(40 - path40.size() - 1, 'Q') + "\\";
    return joined({
        volumeRecord("MY DISK", 1000, 2000, 0x1719A000),
        descRecord(longDescription),
        keywordRecord(keywords),
        subdirRecord("\\"),
        fileRecord("README.TXT", 2147483647, 0x17190000),
        subdirRecord(path40),
        fileRecord("ARCH.ZIP", 4096, 0x17190001),
        descRecord(std::string(40, 'z')),
        memberRecord(ZipMember, "M1.TXT", 10, 2),
        descRecord("the first member"), // as saved: a reader pads the last line again
        keywordRecord("MEMBER    ZIPPED    "),
        memberRecord(-1, "M2.TXT", 20, 3),
        subdirRecord(""),
        fileRecord("KEPT.TXT", 1, 4),
        volumeRecord("WORK", 1, 2, 3),
        subdirRecord("\\"),
        fileRecord("A.TXT", 5, 6),
    });
}

class CatalogFileE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
        session = std::make_unique<TmuxSession>(80, 25);
        TestOptionFile options;
        options.loadCatalogAtStartup = true;
        ASSERT_TRUE(writeTestOptionFile(session->folder() / "VELK.OPT", options));
        // Lower case on the disk: the upper-cased name typed must still find it.
        std::ofstream(session->folder() / "velk.cat", std::ios::binary) << catalogueBytes();
        ASSERT_TRUE(session->start());
    }
    bool mainMenuShown() { return session->row(5).find("Main menu") != std::string::npos; }
    std::unique_ptr<TmuxSession> session;
};

TEST_F(CatalogFileE2E, ReadAtStartUpSavedAgainByteForByteAndQuitWithoutAQuestion) {
    TmuxSession& s = *session;
    ASSERT_TRUE(s.waitForText(25, "Press [ENTER] to continue")) << s.dump();
    s.sendKey("Enter");
    // The start-up read asks for the name as "Read a catalog" does.
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for loading?")) << s.dump();
    EXPECT_EQ(s.text(16, 7, 15), "VELK.CAT ") << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitUntil([&](const auto&) { return mainMenuShown(); })) << s.dump();

    s.sendText("S");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for saving?")) << s.dump();
    EXPECT_NE(s.row(14).find("Default extension is .CAT - [ESC] to quit"), std::string::npos);
    s.sendText("copy");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitUntil([&](const auto&) { return mainMenuShown(); })) << s.dump();
    EXPECT_EQ(fileBytes(s.folder() / "COPY.CAT"), catalogueBytes());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(s.folder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"COPY.CAT", "VELK.OPT", "velk.cat"}))
        << "no temporary file is left beside the catalogue";

    // Nothing changed since the save: reading asks for no save first and offers the last
    // name used.
    s.sendText("R");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for loading?")) << s.dump();
    EXPECT_EQ(s.text(16, 7, 15), "COPY.CAT ") << s.dump();
    EXPECT_EQ(s.dump().find("save the last catalog"), std::string::npos);
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitUntil([&](const auto&) { return mainMenuShown(); })) << s.dump();

    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Do you really want to quit VELKOR? ")) << s.dump();
    s.sendText("Y");
    auto code = s.waitForExit();
    ASSERT_TRUE(code.has_value()) << "a save question held the program" << s.dump();
    EXPECT_EQ(*code, 0);
}

} // namespace

} // namespace velkor
