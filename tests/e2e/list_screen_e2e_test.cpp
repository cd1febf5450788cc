// The real program in tmux: List to Screen over a catalogue read with "Read a catalog",
// a volume of one subdirectory going straight to its files, and [F5] from that file list
// writing a print file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "base/packed_date_time.h"
#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

// The volumes and the files share this one date, so both print lines checked below must show
// 04/12/91.
const std::uint32_t aprilDay = packDateTime({1991, 4, 12, 9, 30, 20}).value;

// Writes a count byte and then the characters, with no end mark: "WORK" becomes 4 and four
// letters. The count has one byte, so a text must stay within 255 bytes.
void putText(std::string& out, std::string_view text) {
    out += static_cast<char>(text.size());
    out += text;
}

// Shifts the bytes out lowest first, so the result doesn't depend on the host's byte order: 1000
// (3E8h) becomes E8 03 00 00.
void putInt32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The date comes after both numbers here, but before the size in putFile; the reader goes by
// position, so the order must stay.
void putVolume(std::string& out, std::string_view name, std::uint32_t freeBytes) {
    out += 'V';
    putText(out, name);
    putInt32(out, 1000);
    putInt32(out, freeBytes);
    putInt32(out, aprilDay);
}

void putSubdir(std::string& out, std::string_view path) {
    out += 'S';
    putText(out, path);
}

void putFile(std::string& out, std::string_view name, std::uint32_t size) {
    out += 'F';
    putText(out, name);
    putInt32(out, aprilDay);
    putInt32(out, size);
}

// WORK: only "\" with two files; DATA: "\" and "\DOCS".
std::string catalogueBytes() {
    // No counts or parent links are written. A subdirectory belongs to the last volume before it
    // and a file to the last subdirectory, so moving a line moves the entry in the tree.
    std::string out;
    putVolume(out, "WORK", 123456);
    putSubdir(out, "\\");
    putFile(out, "A.TXT", 100);
    putFile(out, "B.TXT", 2000);
    putVolume(out, "DATA", 7000);
    putSubdir(out, "\\");
    putFile(out, "C.DOC", 30);
    putSubdir(out, "\\DOCS");
    putFile(out, "D.DOC", 40);
    return out;
}

TEST(ListScreenE2E, VolumesThenTheFilesOfAOneSubdirectoryVolumeAndF5WritesAPrintFile) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    TmuxSession s(80, 25);
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT"));
    // The unnamed stream is closed at the end of this statement, so the catalogue is complete on
    // disk before the program starts.
    std::ofstream(s.folder() / "VELK.CAT", std::ios::binary) << catalogueBytes();
    ASSERT_TRUE(s.start());
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    s.sendText("R");
    ASSERT_TRUE(s.waitForScreenText("VELK.CAT")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();

    s.sendText("L");
    ASSERT_TRUE(s.waitForScreenText("Screen")) << s.dump();
    s.sendText("S");
    ASSERT_TRUE(s.waitForText(25, "Select Volume to display")) << s.dump();
    // Free space is shown in thousands of bytes: 123456 gives 123 and 7000 gives 7.
    EXPECT_EQ(s.text(5, 2, 20), "    123 WORK       ");
    EXPECT_EQ(s.text(6, 2, 20), "      7 DATA       ");

    // WORK has one subdirectory: Enter shows its files at once.
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "A.TXT", 2)) << s.dump();
    EXPECT_EQ(s.text(6, 2, 24), "B.TXT              2000");
    // Without "Select" on the bottom row, the question for a subdirectory was really passed over.
    EXPECT_EQ(s.row(25).find("Select"), std::string::npos) << s.dump();

    // [F5]: "Print to", File, a name without an extension, together.
    s.sendKey("F5");
    ASSERT_TRUE(s.waitForScreenText("Print to")) << s.dump();
    s.sendText("F");
    ASSERT_TRUE(s.waitForScreenText("filename for print file?")) << s.dump();
    s.sendText("out");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("separately?")) << s.dump();
    // N puts all into one file. D.DOC of DATA is expected in it too, although [F5] was pressed in
    // the list of WORK.
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("Print to")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "A.TXT", 2)) << s.dump();

    // Binary mode keeps the CR LF pairs, which the searches below use to tie each match to the
    // start of a line.
    std::ifstream in(s.folder() / "OUT.PRN", std::ios::binary);
    std::string listing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(listing.find("\r\nB.TXT            2000 04/12/91              WORK        \\"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("\r\nD.DOC              40 04/12/91              DATA        \\DOCS"),
              std::string::npos)
        << listing;
    // The print file must end with a form feed and then a line end.
    EXPECT_EQ(listing.substr(listing.size() - 3), "\f\r\n");

    // Back to the volumes, on WORK still; DATA has two subdirectories.
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(25, "Select Volume to display")) << s.dump();
    s.sendKey("Down");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(25, "Select Subdirectory to display")) << s.dump();
    EXPECT_NE(s.row(6).find("\\DOCS"), std::string::npos) << s.dump();

    // No text is waited for between these keys, so the pause gives the program time to take each
    // Esc by itself.
    for (int i = 0; i < 3; ++i) {
        s.sendKey("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    // The catalogue was only read, so Y ends the program with no question about saving.
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("really want to quit VELKOR")) << s.dump();
    s.sendText("Y");
    EXPECT_EQ(s.waitForExit(), 0);
}

} // namespace

} // namespace velkor
