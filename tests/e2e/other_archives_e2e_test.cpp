// The real program in tmux reads a folder holding today's archives made by the real tools: the
// members show under their archives in the tree characters of their kinds, a second update of
// the same folder marks nothing and keeps a description typed on a member, and the saved
// catalogue holds them all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "catalog/long_name_store.h"
#include "platform/files/whole_file.h"
#include "shell/reset_program.h"
#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/test_platform.h"
#include "support/tmux_session.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

// The shell's "command -v" ends with 0 only when it finds the name; its output is thrown away, so
// just the status counts.
bool haveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The parentheses make the redirection cover the whole command, pipes included, and "&&" makes a
// failed cd count as a failure. The folder stands in single quotes, so it may hold spaces but no
// single quote. For a pipe the result is that of its last command.
bool run(const fs::path& folder, const std::string& command) {
    std::string line = "cd '" + folder.string() + "' && (" + command + ") >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

// Splits at LF alone, so a CR stays at the end of its line. That doesn't matter here, as only the
// number of lines is used.
std::vector<std::string> lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The line end after each row keeps a search from matching across two rows.
std::string screenText(TmuxSession& s) {
    std::string all;
    for (const std::string& row : s.screen())
        all += row + "\n";
    return all;
}

// The row (1-based) on which text stands, or 0.
int rowOf(TmuxSession& s, const std::string& text) {
    // Works on one snapshot and gives the topmost match. The screen rows are in code page 437, so
    // the UTF-8 text is converted before the search.
    std::vector<std::string> rows = s.screen();
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].find(utf8ToCp437(text)) != std::string::npos)
            return static_cast<int>(r + 1);
    return 0;
}

} // namespace

// Builds five archives, reads them twice, searches them, saves, and then reads the saved catalogue
// inside the test. The description typed after the first update is looked for at the very end, so
// it must survive both the second update and the saving.
TEST(OtherArchivesE2E, MembersOfEachKindAreCataloguedKeptAndSaved) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    // One missing tool skips the whole test, since the list of members expected at the end needs
    // all five archives.
    for (const char* tool : {"tar", "gzip", "7z", "gcab", "genisoimage", "cpio"})
        if (!haveTool(tool))
            GTEST_SKIP() << tool << " is not installed";
    TmuxSession s(80, 25);
    fs::path disk = s.folder() / "disk";
    fs::path work = s.folder() / "work";
    fs::create_directories(disk);
    fs::create_directories(work / "src");
    fs::create_directories(work / "test");
    fs::create_directories(work / "cd");
    // Two files of one name in different folders: in the catalogue only the path inside the
    // archive tells them apart.
    std::ofstream(work / "src/main.cpp") << "int main() { return 0; }\n";
    std::ofstream(work / "test/main.cpp") << "int main() { return 1; }\n";
    std::ofstream(work / "guide.txt") << "the guide\n";
    std::ofstream(work / "setup.ini") << "[setup]\n";
    std::ofstream(work / "cd/readme.txt") << "read me\n";
    std::ofstream(work / "a.txt") << "a\n";
    // Holds an opening quote that each command closes after the file name, as in back.tar.gz'
    // below.
    const std::string to = "'" + disk.string() + "/";
    ASSERT_TRUE(run(work, "tar -czf " + to + "back.tar.gz' src test"));
    ASSERT_TRUE(run(work, "7z a -bd -bso0 " + to + "pack.7z' guide.txt"));
    ASSERT_TRUE(run(work, "gcab -c " + to + "setup.cab' setup.ini"));
    ASSERT_TRUE(run(work, "genisoimage -quiet -R -o " + to + "disk.iso' cd"));
    // cpio takes the names of the files to pack from its input, hence the echo.
    ASSERT_TRUE(run(work, "echo a.txt | cpio -o -H newc --quiet > " + to + "old.cpio'"));
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    // An option file of before: no line for today's archives, which are then listed.
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT"));
    ASSERT_EQ(lines(s.folder() / "VELK.OPT").size(), 38u);
    ASSERT_TRUE(s.start());

    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    // SETUP.INI is the member listed last, so once it is there the rows above it can be checked.
    ASSERT_TRUE(s.waitForScreenText("SETUP.INI")) << s.dump();
    std::string all = screenText(s);
    EXPECT_NE(all.find(utf8ToCp437("├═MAIN.CPP")), std::string::npos) << s.dump();   // tar
    EXPECT_NE(all.find(utf8ToCp437("╠─GUIDE.TXT")), std::string::npos) << s.dump();  // 7z
    EXPECT_NE(all.find(utf8ToCp437("╠≡SETUP.INI")), std::string::npos) << s.dump();  // CAB
    EXPECT_NE(all.find(utf8ToCp437("╟═README.TXT")), std::string::npos) << s.dump(); // ISO
    EXPECT_NE(all.find(utf8ToCp437("╟═A.TXT")), std::string::npos) << s.dump();      // cpio
    const int firstMain = rowOf(s, "├═MAIN.CPP");
    ASSERT_GT(firstMain, 0) << s.dump();
    // The look of a newly added entry, taken at column 5, is kept as the sample for the second
    // update.
    const auto added = s.styles()[static_cast<std::size_t>(firstMain - 1)][4];

    // The second MAIN.CPP is test/main.cpp: the members of one name stand in path order.
    s.sendKey("Home");
    // The bar starts on BACK, and the loop presses Down once for each row from BACK to the first
    // MAIN.CPP, both included. With BACK on row 3 and the member on row 4 that makes two presses,
    // which end on row 5, the second MAIN.CPP.
    for (int row = rowOf(s, "BACK"); row <= firstMain; ++row)
        s.sendKey("Down");
    s.sendKey("F9");
    ASSERT_TRUE(s.waitForScreenText("Press [ESC] to continue - [F8] to modify")) << s.dump();
    ASSERT_TRUE(s.waitForScreenText("MAIN.CPP")) << s.dump();
    s.sendKey("F8");
    ASSERT_TRUE(s.waitForScreenText("[F9] to view file")) << s.dump();
    // These Enters and the next one change nothing; only after them does the typed text go into
    // the description.
    for (int i = 0; i < 8; ++i)
        s.sendKey("Enter");
    s.sendKey("Enter"); // no keyword
    s.sendText("The tests' own main");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("Is this correct?")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("The tests' own main")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();

    // The same folder again: every entry is in the colour of the unchanged.
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK", true));
    ASSERT_TRUE(s.waitForScreenText("SETUP.INI")) << s.dump();
    const int again = rowOf(s, "├═MAIN.CPP");
    ASSERT_GT(again, 0) << s.dump();
    const auto styles = s.styles();
    for (const char* text :
         {"├═MAIN.CPP", "╠─GUIDE.TXT", "╠≡SETUP.INI", "╟═README.TXT", "PACK.7Z"}) {
        // The row is checked before it is used, because 0 for "not found" would give an index
        // outside the screen.
        int row = rowOf(s, text);
        ASSERT_GT(row, 0) << text << s.dump();
        const auto& cell = styles[static_cast<std::size_t>(row - 1)][4];
        // An entry counts as still marked only if foreground, background and boldness all equal
        // the sample; a difference in one is enough to pass.
        EXPECT_FALSE(cell.fg == added.fg && cell.bg == added.bg && cell.bold == added.bold)
            << text << " is still marked" << s.dump();
    }
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();

    // Find by name finds both members of that name.
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    s.sendText("F");
    ASSERT_TRUE(s.waitForScreenText("Find Files")) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("Name to find")) << s.dump();
    s.sendText("MAIN.CPP");
    s.sendKey("Enter");
    // No volume or subdirectory has that name: each says so, then the files come.
    for (const char* none : {"No matching volumes found", "No matching subdirectories found"}) {
        ASSERT_TRUE(s.waitForScreenText(none)) << s.dump();
        s.sendKey("Enter");
    }
    ASSERT_TRUE(s.waitForScreenText("MAIN.CPP")) << s.dump();
    // Counts rows and not just a match, since one member found would also satisfy the wait above.
    int shown = 0;
    for (const std::string& row : s.screen())
        shown += row.find(utf8ToCp437("├═MAIN.CPP")) != std::string::npos ? 1 : 0;
    EXPECT_EQ(shown, 2) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Name to find")) << s.dump();

    // ... and by the path inside the archive, only the one under src/.
    s.sendText("*SRC/*");
    s.sendKey("Enter");
    for (const char* none : {"No matching volumes found", "No matching subdirectories found"}) {
        ASSERT_TRUE(s.waitForScreenText(none)) << s.dump();
        s.sendKey("Enter");
    }
    ASSERT_TRUE(s.waitForScreenText("MAIN.CPP")) << s.dump();
    shown = 0;
    for (const std::string& row : s.screen())
        shown += row.find(utf8ToCp437("├═MAIN.CPP")) != std::string::npos ? 1 : 0;
    EXPECT_EQ(shown, 1) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Name to find")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Multiple copies")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("really want to quit")) << s.dump();
    s.sendText("Y");
    // This question comes because the updates changed the catalogue; the Enter below accepts the
    // file name on offer.
    ASSERT_TRUE(s.waitForScreenText("save this catalog")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Default extension is .CAT")) << s.dump();
    s.sendKey("Enter");
    // The exit is awaited before the catalogue is opened, so the program has finished writing it.
    ASSERT_EQ(s.waitForExit(), 0) << s.dump();
    EXPECT_EQ(lines(s.folder() / "VELK.OPT").size(), 38u);

    // The saved catalogue, read by the program's own reader.
    installTestPlatform();
    // The program ran in a process of its own. The global catalog of the test process is reset
    // here, before readCatalogRecords fills it.
    resetProgram();
    int fd = openFileForReading((s.folder() / "VELK.CAT").string());
    ASSERT_GE(fd, 0);
    // EXPECT and not ASSERT, so that a failed read still reaches the close.
    EXPECT_TRUE(readCatalogRecords(fd));
    ::close(fd);
    // The table is used from index 1, and this check must pass before entry 1 is followed.
    ASSERT_EQ(catalog.volumeTable.count(), 1);
    std::vector<std::string> found;
    const FileRec* typed = nullptr;
    // The archives all lie in the root of the disk, so the first subdirectory is enough. The outer
    // loop goes through the archives, the inner one through the members of each.
    for (const FileRec* f = catalog.volumeTable[1]->firstSubdir->firstFile; f; f = f->next)
        for (const FileRec* m = f->firstMember; m; m = m->next) {
            std::string path(longName(*m));
            // The short name is padded to 12 characters, so one without a stored path leaves
            // blanks at the end of the expected text.
            found.push_back(std::to_string(m->memberKind) + " " + m->name.str() + " " + path);
            if (path == "test/main.cpp")
                typed = m;
        }
    // The order is that of the archives by name: BACK, DISK, OLD, PACK, SETUP. The ISO and cpio
    // members share kind 11, and only the tar members, packed from folders, have a path.
    EXPECT_EQ(found, (std::vector<std::string>{"7 MAIN.CPP     src/main.cpp",
                                               "7 MAIN.CPP     test/main.cpp", "11 README.TXT   ",
                                               "11 A.TXT        ", "8 GUIDE.TXT    ",
                                               "10 SETUP.INI    "}));
    ASSERT_NE(typed, nullptr);
    ASSERT_NE(typed->description, nullptr);
    // Compares just the 19 characters typed, whatever follows them in the stored text.
    EXPECT_EQ(typed->description->text.str().substr(0, 19), "The tests' own main");
    // Comes last because typed points into the catalogue being emptied.
    emptyCatalog();
}

} // namespace velkor
