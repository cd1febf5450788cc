// The option file: its lines, reading odd files, writing, and the missing and unreadable file.
#include <filesystem>
#include <string>
#include <vector>

#include "base/keys.h"
#include "shell/lifecycle.h"
#include "shell/option_file.h"
#include "shell/options.h"
#include "support/option_file_writer.h"
#include "support/program_test.h"
#include "support/temp_tree.h"
#include "ui/colors.h"
#include "ui/frame.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

// A text that closes with a line end gives no extra empty line: "a\r\nb\r\n" becomes a and b. A
// last line without an end is kept, and an empty line in the middle stays an empty element.
std::vector<std::string> splitLines(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    std::size_t start = 0, at;
    while ((at = text.find(end, start)) != std::string::npos) {
        lines.push_back(text.substr(start, at - start));
        start = at + end.size();
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Every line gets an end, the last one too, so joining undoes splitLines() for a text that closes
// with a line end.
std::string joinLines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string s;
    for (const std::string& l : lines)
        s += l + end;
    return s;
}

// The lines of a valid file with the given values changed (1-based line numbers).
std::string withLines(std::vector<std::pair<int, std::string>> changes) {
    std::vector<std::string> lines = splitLines(optionFileText(TestOptionFile{}), "\r\n");
    for (auto& [number, text] : changes)
        lines[static_cast<std::size_t>(number - 1)] = text;
    return joinLines(lines);
}

} // namespace

// Every test runs in an empty folder of its own.
class OptionFileTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // No option file is written here. Tests that read one create it themselves, and the name
        // is set as start-up would set it without arguments.
        shell.optionFileName = "VELK.OPT";
        drawScreenFrame(); // as the start-up leaves it
    }
    void write(const std::string& name, const std::string& text) { writeFile(folder / name, text); }
    // Reads the text as the option file, from the defaults.
    bool parse(const std::string& text) {
        // Without the defaults, a value set by an earlier parse could pass for one read from this
        // text.
        setDefaultOptions();
        // An unreadable text is only reported as false here. It is readOptionFile() that ends the
        // program over it.
        return parseOptionFile(text);
    }
    TempTree tree;
    fs::path folder = tree.root();
    CurrentFolder inFolder{folder};
};

// The values sit at the edges of their fields: 32767 and -32768 for the tones, 255 for a colour,
// an empty format, and trailing blanks that must not be trimmed.
TEST_F(OptionFileTest, WrittenAndReadBackGivesTheSameRecord) {
    Options& o = options;
    o.catalogFileName = "C:\\CATS\\DISKS.CAT";
    o.descriptionFileName = "D:\\VELK10.DSC";
    o.viewerProgram = "C:\\DOS\\LIST.COM";
    o.volumeLineFormat = "V   U r f  ";
    o.subdirLineFormat = "";
    o.fileLineFormat = "Fs d L V T";
    o.graphicsDriver = -2;
    o.textMode = 259;
    o.screenLines = 43;
    o.colorTable = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 255};
    o.promptFrequency = -1;
    o.promptLength = 32767;
    o.errorFrequency = -32768;
    o.errorLength = 0;
    o.snowCheck = true;
    o.includeHiddenSubdirs = true;
    o.listZooContents = false;
    o.loadCatalogAtStartup = true;
    std::string written = formatOptionFile();
    writeOptionFile();
    EXPECT_EQ(fileBytes(folder / "VELK.OPT"), written);

    // Going back to the defaults first makes sure that the values compared below come from the
    // file and not from memory.
    setDefaultOptions();
    readOptionFile();
    EXPECT_EQ(formatOptionFile(), written);
    EXPECT_EQ(options.subdirLineFormat, std::string_view(""));
    EXPECT_EQ(options.volumeLineFormat, std::string_view("V   U r f  ")); // blanks kept
    EXPECT_EQ(options.errorFrequency, -32768);
    EXPECT_TRUE(options.loadCatalogAtStartup);
    EXPECT_FALSE(options.listZooContents);
}

TEST_F(OptionFileTest, WritesThirtyNineLinesInTheirForms) {
    setDefaultOptions();
    options.graphicsDriver = -2;
    options.directVideo = true;
    std::vector<std::string> lines = splitLines(formatOptionFile(), "\r\n");
    std::vector<std::string> expected = {
        "VELK.CAT", "VELK10.DSC", "COMMAND.COM", "V U r f", "V S",   "Fs d L V T", "-2",   "3",
        "25",       "7",          "15",          "135",     "112",   "9",          "1",    "143",
        "15",       "112",        "7",           "7",       "200",   "5",          "500",  "200",
        "FALSE",    "TRUE",       "FALSE",       "FALSE",   "TRUE",  "TRUE",       "TRUE", "TRUE",
        "TRUE",     "TRUE",       "TRUE",        "FALSE",   "FALSE", "FALSE",      "TRUE"};
    EXPECT_EQ(lines, expected);
    // VELK.CAT is 8 characters long, so CR is at index 8 and the first LF at 9. A bare LF at the
    // end of the first line would break the equality.
    EXPECT_EQ(formatOptionFile().find('\n'), formatOptionFile().find("\r\n") + 1);
}

// The line for today's archives came after the others: a file without it lists them.
TEST_F(OptionFileTest, OtherArchivesLineIsReadAsWrittenAndOnWhenAbsent) {
    std::vector<std::string> lines = splitLines(optionFileText(TestOptionFile{}), "\r\n");
    ASSERT_EQ(lines.size(), 38u);
    struct Case {
        const char* what;
        std::string text;
        bool listed;
    } cases[] = {
        {"no line 39", joinLines(lines), true},
        {"no line 39, LF ends", joinLines(lines, "\n"), true},
        {"no line end after line 38", joinLines(lines).substr(0, joinLines(lines).size() - 2),
         true},
        {"line 39 FALSE", joinLines(lines) + "FALSE\r\n", false},
        {"line 39 TRUE", joinLines(lines) + "TRUE\r\n", true},
        {"line 39 empty", joinLines(lines) + "\r\n", false},
    };
    for (const Case& c : cases) {
        options.listOtherArchiveContents = !c.listed;
        ASSERT_TRUE(parse(c.text)) << c.what;
        EXPECT_EQ(options.listOtherArchiveContents, c.listed) << c.what;
        EXPECT_EQ(options.loadCatalogAtStartup, lines[37] == "TRUE") << c.what;
    }
    // Off is the value that needs the round trip: if the line were not written, reading back would
    // turn the setting on again.
    setDefaultOptions();
    options.listOtherArchiveContents = false;
    std::string written = formatOptionFile();
    ASSERT_TRUE(parse(written));
    EXPECT_FALSE(options.listOtherArchiveContents);
    EXPECT_EQ(formatOptionFile(), written);
}

TEST_F(OptionFileTest, FileEndingAfterLine9GivesZerosAndFalse) {
    std::vector<std::string> lines = splitLines(optionFileText(TestOptionFile{}), "\r\n");
    lines.resize(9);
    ASSERT_TRUE(parse(joinLines(lines)));
    for (std::uint8_t c : options.colorTable)
        EXPECT_EQ(c, 0);
    EXPECT_EQ(options.promptFrequency, 0);
    EXPECT_EQ(options.promptLength, 0);
    EXPECT_EQ(options.errorFrequency, 0);
    EXPECT_EQ(options.errorLength, 0);
    EXPECT_FALSE(options.showFilesWhileReading);
    EXPECT_FALSE(options.listZipContents);
    EXPECT_EQ(options.screenLines, 25);

    // The start-up repair then shows every colour as blinking bright white on black.
    write("VELK.OPT", joinLines(lines));
    term().type("\r");
    // The file now gives 0 for every colour. Both nibbles of 0 are equal, so the repair at
    // start-up changes all of them.
    startUp();
    for (std::uint8_t c : options.colorTable)
        EXPECT_EQ(c, 0x8F);
}

TEST_F(OptionFileTest, MissingTextLinesAreEmpty) {
    // One line is enough for a valid file: the texts after it are empty and the numbers 0, and
    // parsing still succeeds.
    ASSERT_TRUE(parse("ONLY.CAT\r\n"));
    EXPECT_EQ(options.catalogFileName, std::string_view("ONLY.CAT"));
    EXPECT_TRUE(options.descriptionFileName.empty());
    EXPECT_TRUE(options.fileLineFormat.empty());
    EXPECT_EQ(options.textMode, 0);
}

// Only the first character decides, and it must be an upper-case T. Tomorrow is therefore true,
// while t and a TRUE after a blank are false.
TEST_F(OptionFileTest, BooleansAreTrueOnlyForAnUpperCaseT) {
    struct Case {
        const char* line;
        bool value;
    } cases[] = {{"TRUE", true}, {"T", true},    {"Tomorrow", true}, {"true", false},
                 {"yes", false}, {"", false},    {" TRUE", false},   {"FALSE", false},
                 {"t", false},   {"TRUE ", true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(parse(withLines({{27, c.line}, {38, c.line}}))) << c.line;
        EXPECT_EQ(options.includeHiddenFiles, c.value) << c.line;
        EXPECT_EQ(options.loadCatalogAtStartup, c.value) << c.line;
        EXPECT_FALSE(options.snowCheck) << c.line; // the neighbours stay in step
        EXPECT_FALSE(options.includeHiddenSubdirs) << c.line;
    }
}

// A file name keeps 67 characters and a line format 59. The 3 characters beyond each are dropped
// up to the line end. If they spilled over, the description name would read NNN and each later
// value would move down.
TEST_F(OptionFileTest, LongTextLinesAreCutAndTheLinesStayInStep) {
    std::string seventy(70, 'N');
    ASSERT_TRUE(parse(withLines({{1, seventy}, {4, std::string(62, 'F')}})));
    EXPECT_EQ(options.catalogFileName, std::string_view(std::string(67, 'N')));
    EXPECT_EQ(options.descriptionFileName, std::string_view("VELK10.DSC"));
    EXPECT_EQ(options.volumeLineFormat, std::string_view(std::string(59, 'F')));
    EXPECT_EQ(options.subdirLineFormat, std::string_view("V S"));
    EXPECT_EQ(options.graphicsDriver, 2);
    EXPECT_EQ(options.colorTable[0], 0x71);
}

TEST_F(OptionFileTest, NumbersOfLines7To9MayShareALineButColoursMayNot) {
    std::vector<std::string> lines = splitLines(optionFileText(TestOptionFile{}), "\r\n");
    // Lines 7 and 8 on one line: the file has one line fewer and still reads right.
    lines[6] = "9 259";
    lines.erase(lines.begin() + 7);
    lines[7] = "50";
    ASSERT_TRUE(parse(joinLines(lines)));
    EXPECT_EQ(options.graphicsDriver, 9);
    EXPECT_EQ(options.textMode, 259);
    EXPECT_EQ(options.screenLines, 50);
    EXPECT_EQ(options.colorTable[0], 0x71);
    EXPECT_EQ(options.colorTable[10], 0x71);
    EXPECT_EQ(options.promptFrequency, 200);
    EXPECT_FALSE(options.snowCheck);
    EXPECT_TRUE(options.showFilesWhileReading);

    // Two colours on one line: the second is skipped and the rest shift up.
    lines = splitLines(optionFileText(TestOptionFile{}), "\r\n");
    lines[9] = "113 56";
    lines.erase(lines.begin() + 10);
    // ... and the error length meets the first boolean line: the file cannot be read.
    EXPECT_FALSE(parse(joinLines(lines)));
    // A failed parse does not put the old values back. The fields read before the failure keep
    // what the text gave them, which is how the shift can be followed here.
    EXPECT_EQ(options.colorTable[0], 113);
    EXPECT_EQ(options.colorTable[1], 40);   // what stood on line 12
    EXPECT_EQ(options.colorTable[10], 200); // the prompt frequency
    EXPECT_EQ(options.promptFrequency, 5);
}

TEST_F(OptionFileTest, NumbersAreStoredInTheirFieldsWidth) {
    // Numbers too large for a field wrap around instead of failing. Blanks and a tab before the
    // number, blanks after it and a plus sign are all accepted.
    ASSERT_TRUE(parse(withLines({{7, "-2"},
                                 {8, "65539"},
                                 {9, "300"},
                                 {10, "271"},
                                 {21, "70000"},
                                 {22, "-5"},
                                 {23, "  +42  "},
                                 {24, "\t7"}})));
    EXPECT_EQ(options.graphicsDriver, -2);
    EXPECT_EQ(options.textMode, 3);       // 65539 - 65536
    EXPECT_EQ(options.screenLines, 44);   // 300 - 256
    EXPECT_EQ(options.colorTable[0], 15); // 271 - 256
    EXPECT_EQ(options.promptFrequency, 70000 - 65536);
    EXPECT_EQ(options.promptLength, -5);
    EXPECT_EQ(options.errorFrequency, 42);
    EXPECT_EQ(options.errorLength, 7);
}

// Values from 14 to 50 are kept. The check comes after the number is cut to its field: 256 becomes
// 0 and so 25, while 300 in the test above becomes 44 and passes.
TEST_F(OptionFileTest, ScreenLinesNoScreenCanShowBecome25) {
    struct Case {
        const char* text;
        int lines;
    } cases[] = {{"13", 25}, {"14", 14}, {"43", 43}, {"50", 50},
                 {"51", 25}, {"0", 25},  {"256", 25}};
    for (const Case& c : cases) {
        ASSERT_TRUE(parse(withLines({{9, c.text}}))) << c.text;
        EXPECT_EQ(options.screenLines, c.lines) << c.text;
    }
    // Nothing else is limited.
    ASSERT_TRUE(parse(withLines({{8, "999"}, {21, "0"}})));
    EXPECT_EQ(options.textMode, 999);
    EXPECT_EQ(options.promptFrequency, 0);
}

TEST_F(OptionFileTest, LineFeedAloneReadsLikeCarriageReturnLineFeed) {
    TestOptionFile values;
    values.catalogFileName = "LF.CAT";
    values.textMode = 259;
    values.listLbrContents = false;
    std::string crlf = optionFileText(values);
    ASSERT_TRUE(parse(crlf));
    std::string expected = formatOptionFile();
    // Both texts are compared through formatOptionFile(), so a difference in any written field
    // would show, not just in the two checked by name.
    std::string lf = joinLines(splitLines(crlf, "\r\n"), "\n");
    ASSERT_TRUE(parse(lf));
    EXPECT_EQ(formatOptionFile(), expected);
    EXPECT_EQ(options.catalogFileName, std::string_view("LF.CAT"));
    EXPECT_FALSE(options.listLbrContents);
}

// The whole line must be a decimal integer: digits followed by letters, a sign alone, a fraction
// and a hexadecimal form are all refused, while -0 passes.
TEST_F(OptionFileTest, NumberLinesThatAreNotIntegersFail) {
    for (const char* text : {"abc", "12abc", "+", "1.5", "0x10"})
        EXPECT_FALSE(parse(withLines({{8, text}}))) << text;
    EXPECT_TRUE(parse(withLines({{8, "-0"}})));
}

TEST_F(OptionFileTest, UnreadableFileEndsTheProgramWithItsName) {
    write("VELK.OPT", withLines({{8, "abc"}}));
    std::string middle;
    std::uint8_t attribute = 0;
    sound().beforeTone = [&](int hz) {
        // The check for an empty string keeps the sample of the first error tone, so a later one
        // cannot replace it.
        if (hz == options.errorFrequency && middle.empty()) {
            middle = windowRow(shell.middleRow);
            attribute = screenAttrAt(40, shell.middleRow + 1);
        }
    };
    term().key(KeyEnter); // the message stays until a key
    try {
        readOptionFile();
        FAIL() << "the program went on";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_TRUE(term().keys.empty());
    EXPECT_NE(middle.find("Error reading VELK.OPT"), std::string::npos) << middle;
    EXPECT_EQ(attribute, color(ErrorText));
}

TEST_F(OptionFileTest, NamesAreFoundIgnoringCase) {
    TestOptionFile values;
    values.catalogFileName = "FOUND.CAT";
    // The file is written in lower case while the program looks for VELK.OPT. On a file system
    // that tells case apart, it can only be found by comparing names without case.
    ASSERT_TRUE(writeTestOptionFile(folder / "velk.opt", values));
    readOptionFile(); // no key scripted: a warning would throw
    EXPECT_EQ(options.catalogFileName, std::string_view("FOUND.CAT"));
}

TEST_F(OptionFileTest, MissingFileWarnsAndEnterAsksForAnotherName) {
    TestOptionFile values;
    values.catalogFileName = "OTHER.CAT";
    ASSERT_TRUE(writeTestOptionFile(folder / "Other.opt", values));
    std::vector<std::string> rows2, middles;
    std::string field;
    // The waits count from 0: 0 is the warning, 1 the name field, 2 the warning again after Esc,
    // and from 3 on the new name is typed. The vectors therefore hold the screen of each step
    // under its number.
    term().beforeKey = [&](int n) {
        rows2.push_back(windowRow(2));
        middles.push_back(windowRow(12));
        if (n == 1)
            field = windowRow(14);
    };
    term().key(KeyEnter); // the warning
    term().key(KeyEsc);   // the name field: the old name, the same warning again
    term().key(KeyEnter);
    term().type("other.opt\r");
    readOptionFile();
    EXPECT_TRUE(term().keys.empty());
    std::string warning = "Could not open VELK.OPT - [ESC] to create default file.";
    // The indexes below need these samples, so the test stops here if fewer keys were read.
    ASSERT_GE(rows2.size(), 4u);
    EXPECT_NE(rows2[0].find(warning), std::string::npos) << rows2[0];
    EXPECT_EQ(middles[1].find("Option file?"), 33u) << middles[1];
    // The field opens with the old name in it. The blank after the 8 characters of VELK.OPT shows
    // that nothing else follows.
    EXPECT_EQ(field.substr(6, 9), "VELK.OPT ");
    EXPECT_NE(rows2[2].find(warning), std::string::npos) << rows2[2];
    // The name is kept in upper case, although other.opt was typed and the file on the disk is
    // called Other.opt.
    EXPECT_EQ(shell.optionFileName, std::string_view("OTHER.OPT"));
    EXPECT_EQ(options.catalogFileName, std::string_view("OTHER.CAT"));
}

TEST_F(OptionFileTest, FailedWriteIsReportedAndKeepsTheSettings) {
    // The folder does not exist, so the file cannot be created. Unlike an unreadable option file
    // this does not end the program: it warns, waits for a key and goes on, and it does not create
    // the folder.
    shell.optionFileName = "NOFOLDER/VELK.OPT";
    options.catalogFileName = "KEPT.CAT";
    std::string row2;
    term().beforeKey = [&](int) { row2 = windowRow(2); };
    term().key(KeyEnter);
    writeOptionFile();
    EXPECT_NE(row2.find("Could not write option file."), std::string::npos) << row2;
    EXPECT_EQ(options.catalogFileName, std::string_view("KEPT.CAT"));
    EXPECT_FALSE(fs::exists(folder / "NOFOLDER"));
}

TEST_F(OptionFileTest, WritingReplacesTheOldFileAndLeavesNoTemporaryFile) {
    // The old file has other contents, so equality with formatOptionFile() below means that it was
    // replaced as a whole.
    write("VELK.OPT", "old contents\r\n");
    writeOptionFile();
    EXPECT_EQ(fileBytes(folder / "VELK.OPT"), formatOptionFile());
    int entries = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        (void)e;
        // The folder starts out empty, so a count of 1 leaves room for VELK.OPT alone.
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

} // namespace velkor
