// The real program in tmux: a catalogue with members of every archive kind, read with
// "Read a catalog" and shown by List to Screen, draws each member under its archive file
// with the tree characters of its kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/option_file_writer.h"
#include "support/tmux_session.h"

namespace {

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

// Catalogue file records: a tag, length-prefixed texts and little-endian 32-bit numbers.
void putText(std::string& out, std::string_view text) {
    out += static_cast<char>(text.size());
    out += text;
}
void putInt32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string catalogueBytes() {
    std::string out = "V";
    putText(out, "WORK");
    putInt32(out, 1000);   // used
    putInt32(out, 123456); // free
    putInt32(out, 0);      // last updated
    out += 'S';
    putText(out, "\\");
    for (const Archive& a : archives) {
        out += 'F';
        putText(out, a.name);
        putInt32(out, 0);
        putInt32(out, 5000);
        out += 'A';
        out += static_cast<char>(a.kind);
        std::string member = "M";
        member += std::to_string(a.kind);
        member += ".TXT";
        putText(out, member);
        putInt32(out, 0);
        putInt32(out, static_cast<std::uint32_t>(100 * a.kind));
    }
    return out;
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
    ASSERT_TRUE(s.waitForText(25, "Press [ENTER] to continue")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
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
