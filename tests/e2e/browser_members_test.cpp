// The real program in tmux draws each member under its archive file with the tree
// characters of its kind: in the file list shown while a drive holding a sample archive of
// every kind is read, and in List to Screen over a catalogue read with "Read a catalog".
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archives/archive_builders.h"
#include "archives/archive_test_support.h"
#include "base/text.h"
#include "support/catalog_bytes.h"
#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"
#include "ui/dates.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

// One sample of each kind, and the first member its reader gives (members are sorted).
struct Sample {
    const char* fixture; // made by a tool, or empty for the kinds made byte by byte
    const char* name;    // as copied to the drive
    const char* tree;
    const char* firstMember;
    int memberSize;
};

const Sample samples[] = {
    {"arc/stored.arc", "A.ARC", "├─", "HELLO.C", 91}, {"", "B.LBR", "╟─", "FCP-4.ZRL", 896},
    {"lzh/level0.lzh", "C.LZH", "╟≡", "HELLO.C", 91}, {"", "D.PAK", "╞═", "LICENSE", 11357},
    {"zip/stored.zip", "E.ZIP", "╠═", "HELLO.C", 91}, {"", "F.ZOO", "╞≡", "T.TXT", 2},
};

// The bytes of a sample: the tool's file, or for the kinds no tool makes, an archive holding
// the sample's first member.
std::string sampleBytes(const Sample& sample) {
    if (*sample.fixture)
        return fileBytes(fixturePath(std::string("archives/") + sample.fixture));
    std::string name = sample.name;
    if (name == "B.LBR") {
        std::string lbr = lbrEntry(0, "", "", 1) + lbrEntry(0, "FCP-4", "ZRL", 7);
        while (lbr.size() < 128)
            lbr += lbrEntry(0xFF, "", "", 0);
        return lbr + std::string(7 * 128, '\x1A');
    }
    if (name == "D.PAK")
        return arcArchive({{"LICENSE", std::string(11357, 'L'), 11357}});
    return zooArchive({{"t.txt", 2}});
}

std::string rightAligned(long long value, std::size_t width) {
    std::string s = std::to_string(value);
    return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

std::string fitted(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

TEST(BrowserMembersWhileReadingE2E, EveryKindOfMemberUnderItsArchiveAtTheColumnStarts) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    TmuxSession s(80, 25);
    fs::path disk = s.folder() / "disk";
    fs::create_directories(disk);
    for (const Sample& sample : samples) {
        std::string bytes = sampleBytes(sample);
        ASSERT_FALSE(bytes.empty()) << sample.name;
        writeFile((disk / sample.name).string(), bytes);
    }
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT"));
    ASSERT_TRUE(s.start());

    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    ASSERT_TRUE(s.waitForText(25, "[F9]details")) << s.dump();
    ASSERT_TRUE(s.waitForScreenText("F.ZOO")) << s.dump();

    // Each archive's line stands at the start of a column, its first member right below.
    for (const Sample& sample : samples) {
        std::string fileLine =
            fitted(sample.name, 12) + rightAligned(fs::file_size(disk / sample.name), 11);
        int row = 0, column = 0;
        for (int r = 5; r <= 23 && !row; ++r)
            if (std::size_t at = s.row(r).find(fileLine); at != std::string::npos) {
                row = r;
                column = static_cast<int>(at) + 1;
            }
        ASSERT_GT(row, 0) << fileLine << "\n" << s.dump();
        EXPECT_TRUE(column == 2 || column == 28 || column == 54) << sample.name << " at " << column;
        ASSERT_LT(row, 23) << sample.name << "\n" << s.dump();
        std::string member = " " + utf8ToCp437(sample.tree) + fitted(sample.firstMember, 12) +
                             rightAligned(sample.memberSize, 8);
        EXPECT_EQ(s.text(row + 1, column, column + 22), member) << sample.name << "\n" << s.dump();
    }

    // Live start: nothing is highlighted until the first key, which then moves from entry 1.
    EXPECT_EQ(s.row(2), std::string(80, ' ')) << s.dump();
    EXPECT_EQ(s.text(24, 57, 64), "      1/") << s.dump();
    s.sendKey("Down");
    ASSERT_TRUE(s.waitForText(24, "      2/", 57)) << s.dump();
    // The header names the volume and the path, centred; the member's date from column 2.
    // Appended: GCC 12 at -O1 warns falsely about a sum of three strings.
    EXPECT_EQ(s.row(2), std::string(33, ' ').append("MYDISK     \\").append(35, ' ')) << s.dump();
    EXPECT_EQ(s.text(24, 2, 19), formatDateTime(packDateTime({1990, 1, 15, 9, 30, 0})));

    // [F9]: the member's details, then Esc back to the same page.
    s.sendKey("F9");
    ASSERT_TRUE(s.waitForText(25, "Press [ESC] to continue - [F8] to modify")) << s.dump();
    EXPECT_EQ(s.text(3, 1, 15), "Volume = MYDISK");
    EXPECT_EQ(s.text(5, 1, 16), "Subdirectory = \\");
    EXPECT_EQ(s.text(7, 1, 18), "Filename = HELLO.C");
    EXPECT_EQ(s.text(9, 1, 16), "Size =        91");
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(25, "[F9]details")) << s.dump();
    EXPECT_EQ(s.text(24, 57, 64), "      2/") << s.dump();

    leaveUpdateAndQuitWithoutSaving(s);
}

// The walk reaches the file list through List to Screen; while that is still a stand-in
// it cannot reach the browser.
bool listToScreenBuilt() {
    return !std::filesystem::exists(std::filesystem::path(VELKOR_SOURCE_DIR) /
                                    "src/shell/stubs/list_stub.cpp");
}

struct Archive {
    const char* name;
    int kind;
    const char* tree; // the two characters as the terminal shows them
};

const Archive archives[] = {{"A.ARC", 1, "├─"}, {"B.ZIP", 2, "╠═"}, {"C.PAK", 3, "╞═"},
                            {"D.ZOO", 4, "╞≡"}, {"E.LBR", 5, "╟─"}, {"F.LZH", 6, "╟≡"}};

std::string catalogueBytes() {
    using namespace catfile;
    std::vector<std::string> records = {volumeRecord("WORK", 1000, 123456, 0), subdirRecord("\\")};
    for (const Archive& a : archives) {
        records.push_back(fileRecord(a.name, 5000, 0));
        records.push_back(memberRecord(a.kind, "M" + std::to_string(a.kind) + ".TXT",
                                       static_cast<std::uint32_t>(100 * a.kind), 0));
    }
    return joined(records);
}

class BrowserMembersE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!listToScreenBuilt())
            GTEST_SKIP() << "the walk to the file list needs List to Screen in the real "
                            "program, which is not built yet";
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
        session = std::make_unique<TmuxSession>(80, 25);
        ASSERT_TRUE(writeTestOptionFile(session->folder() / "VELK.OPT"));
        std::ofstream(session->folder() / "VELK.CAT", std::ios::binary) << catalogueBytes();
        ASSERT_TRUE(session->start());
    }
    std::unique_ptr<TmuxSession> session;
};

TEST_F(BrowserMembersE2E, MembersUnderTheirArchivesWithTheTreeCharactersOfTheirKind) {
    TmuxSession& s = *session;
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    // Read a catalog: the file name is offered with VELK.CAT filled in.
    s.sendText("R");
    ASSERT_TRUE(s.waitForScreenText("VELK.CAT")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    s.sendText("L");
    ASSERT_TRUE(s.waitForScreenText("Screen")) << s.dump();
    s.sendText("S");
    ASSERT_TRUE(s.waitForText(25, "Select Volume to display")) << s.dump();
    EXPECT_EQ(s.text(5, 2, 20), "    123 WORK       ");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "A.ARC", 2)) << s.dump();
    ASSERT_TRUE(s.waitForText(16, "M6.TXT", 5)) << s.dump();

    for (int k = 0; k < 6; ++k) {
        const Archive& a = archives[k];
        int row = 5 + 2 * k;
        std::string fileLine = a.name;
        fileLine.resize(12, ' ');
        fileLine += "       5000";
        EXPECT_EQ(s.text(row, 2, 24), fileLine) << s.dump();
        std::string member(1, ' ');
        member += utf8ToCp437(a.tree);
        member += 'M';
        member += std::to_string(a.kind);
        member += ".TXT           "; // the name padded to 12, the size right-aligned in 8
        member += std::to_string(100 * a.kind);
        EXPECT_EQ(s.text(row + 1, 2, 24), member) << "kind " << a.kind << "\n" << s.dump();
    }
    // The header names the volume and the path; the counter stands from column 57.
    EXPECT_NE(s.row(2).find("WORK       \\"), std::string::npos) << s.dump();
    EXPECT_EQ(s.text(24, 57, 72), "      1/12  1/1 ");

    // Esc leaves the file list, the volume list and the "List to" menu.
    auto mainMenuOnly = [](const std::vector<std::string>& rows) {
        bool listTo = false;
        for (const std::string& row : rows)
            listTo = listTo || row.find("List to") != std::string::npos;
        return !listTo && rows[4].find("Main menu") != std::string::npos &&
               rows[17].find("[ESC] to quit") != std::string::npos;
    };
    for (int i = 0; i < 3 && !s.waitUntil(mainMenuOnly, std::chrono::milliseconds(1500)); ++i)
        s.sendKey("Escape");
    ASSERT_TRUE(s.waitUntil(mainMenuOnly)) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("really want to quit VELKOR")) << s.dump();
    s.sendText("Y");
    EXPECT_EQ(s.waitForExit(), 0);
}

} // namespace

} // namespace velkor
