// The archive frame: which files are read, the progress texts, the errors, comments turned
// into descriptions, member names and the order of the members.
#include "archives/archive_builders.h"
#include <filesystem>

#include "archives/archive_frame.h"
#include "archives/archive_test_support.h"
#include "base/options.h"
#include "ui/frame.h"
#include "update/archive_members.h"
#include "update/read_directory.h"

namespace velkor {

namespace {

// Feeds small archives, mostly built in memory, through the shared reading path and checks what a
// caller sees: the error text, the members and their kind, the descriptions and the progress rows.
// The fixture adds nothing to ArchiveTest; readBytes there runs one reading, and the tests then
// look at error, bytesRead and the screen left by it. The options object is shared by the cases of
// a loop, so a test that switches an option off for one case puts it back on before the next.
class FrameTest : public ArchiveTest {};

// One small valid archive of each kind, with the option that switches it.
struct KindCase {
    std::string name;
    // A pointer to member, so that one loop can flip a different option for each case through
    // options.*option.
    bool Options::*option;
    MemberKind kind;
    std::string bytes;
};

std::vector<KindCase> kindCases() {
    // An LBR library starts with a blank-named entry for its own directory. The two 0xFF entries
    // are unused; they bring the directory to four entries of 32 bytes, one full sector of 128.
    std::string lbr = lbrEntry(0, "", "", 1) + lbrEntry(0, "ONE", "TXT", 2) +
                      lbrEntry(0xFF, "", "", 0) + lbrEntry(0xFF, "", "", 0);
    // A level 0 LZH header: size, sum, method, sizes, time, date, attribute, level, name.
    std::string lzh = std::string{22 + 7 - 2, 0} + "-lh0-" + le32(3) + le32(3) + le16(0x7065) +
                      le16(0x12A7) + std::string{0x20, 0, 7} + "ONE.TXT" + le16(0) + "abc" +
                      std::string(1, '\0');
    // ARC and PAK get the same bytes, so only the name decides between ArcMember and PakMember.
    // The LBR case has to stay last: the test of the table's order takes its bytes with back().
    return {
        {"X.ZIP", &Options::listZipContents, ZipMember, zipArchive({{"ONE.TXT", "abc"}})},
        {"X.ARC", &Options::listArcContents, ArcMember, arcArchive({{"ONE.TXT", "abc"}})},
        {"X.PAK", &Options::listPakContents, PakMember, arcArchive({{"ONE.TXT", "abc"}})},
        {"X.ZOO", &Options::listZooContents, ZooMember, zooArchive({{"one.txt", 3}})},
        {"X.LZH", &Options::listLzhContents, LzhMember, lzh},
        {"X.LBR", &Options::listLbrContents, LbrMember, lbr},
    };
}

TEST_F(FrameTest, EachKindIsReadOnlyWhenItsOptionIsOn) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        options.*c.option = true;
        FileRec& on = readBytes(c.bytes, c.name);
        EXPECT_EQ(error, "");
        ASSERT_EQ(members(on).size(), 1u);
        // Names are padded with blanks to 12 characters, so only the first seven are compared. The
        // ZOO archive stores its name in lower case and must still give ONE.TXT.
        EXPECT_EQ(members(on)[0]->name.str().substr(0, 7), "ONE.TXT");
        EXPECT_EQ(members(on)[0]->memberKind, c.kind);

        options.*c.option = false;
        // Redrawn so that the look at row 14 below does not depend on progress text from the first
        // reading.
        drawScreenFrame();
        FileRec& off = readBytes(c.bytes, c.name);
        EXPECT_EQ(off.firstMember, nullptr);
        // With the option off not even a header is read, so the name and the option alone decide.
        EXPECT_EQ(bytesRead, 0);
        EXPECT_EQ(windowRow(14).find("Reading"), std::string::npos);
        options.*c.option = true;
    }
}

// A name that holds two extensions is read by the first kind of the table whose option is on.
TEST_F(FrameTest, KindsAreTriedInTheOrderOfTheTable) {
    std::string arc = arcArchive({{"ONE.TXT", "abc"}});
    // An error shows which reader came first: A.ZIP.ARC holds ARC data, so it fails while ZIP is
    // on and reads once ZIP is off. ARC and PAK both accept the data, so there the kind of the
    // member tells them apart: ARC wins although PAK stands first in the name.
    struct {
        std::string name;
        bool Options::*off; // switched off for this case, or null
        std::string error;
        MemberKind kind; // of the members, when there are some
    } cases[] = {
        {"A.ZIP.ARC", nullptr, "Error reading A.ZIP.ARC", NotMember},
        {"A.ZIP.ARC", &Options::listZipContents, "", ArcMember},
        {"A.PAK.ARC", nullptr, "", ArcMember},
        {"A.PAK.ARC", &Options::listArcContents, "", PakMember},
        {"A.LBR.ZOO", nullptr, "Error reading A.LBR.ZOO", NotMember},
        {"A.LBR.ZOO", &Options::listZooContents, "", LbrMember},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.off)
            options.*c.off = false;
        // Only the case that expects an LBR member gets LBR data. The other A.LBR.ZOO case gets
        // ARC data, which the ZOO reader refuses.
        std::string bytes = c.kind == LbrMember ? kindCases().back().bytes : arc;
        FileRec& file = readBytes(bytes, c.name);
        // Put back at once, so that no case runs with more than its own kind switched off.
        if (c.off)
            options.*c.off = true;
        EXPECT_EQ(error, c.error);
        if (c.kind == NotMember) {
            EXPECT_EQ(file.firstMember, nullptr);
        } else {
            ASSERT_EQ(members(file).size(), 1u);
            EXPECT_EQ(members(file)[0]->memberKind, c.kind);
        }
    }
}

// The text is 321 bytes long, so the outcome comes from its content and not from a lack of bytes.
// ZIP and ZOO report an error, while the other four end quietly without members. NOTESZIP shows
// that the letters without a dot are no extension.
TEST_F(FrameTest, AFileThatIsNoArchiveEndsAsItsFormatSays) {
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += "These are the notes of line " + std::to_string(i) + ".\r\n";
    struct {
        std::string name;
        bool error;
    } cases[] = {{"NOTES.ZIP", true},  {"NOTES.ARC", false}, {"NOTES.PAK", false},
                 {"NOTES.ZOO", true},  {"NOTES.LZH", false}, {"NOTES.LBR", false},
                 {"NOTES.TXT", false}, {"NOTESZIP", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileRec& file = readBytes(text, c.name);
        EXPECT_EQ(error, c.error ? "Error reading " + c.name : "");
        EXPECT_EQ(file.firstMember, nullptr);
    }
}

TEST_F(FrameTest, ShortFilesEndWithAnErrorWhereTheFormatNeedsMoreBytes) {
    struct {
        std::string name;
        // Bytes with a NUL inside are built with an explicit length, as a plain literal would end
        // at the NUL. The LBR case is 31 bytes, one short of a single directory entry.
        std::string bytes;
        bool error;
    } cases[] = {
        {"E.ZIP", "", true},
        {"E.ARC", std::string("\x1A\x00", 2), true}, // an empty archive: the end mark only
        {"E.PAK", std::string("\x1A\x00", 2), true},
        {"E.ZOO", "ZOO 2.10 Archive.", true},
        {"E.LZH", std::string(1, '\0'), true},
        {"E.LBR", std::string(31, '\0'), true},
        {"E.ZIP", zipArchive({}), false}, // an empty archive: the end record only
    };
    for (const auto& c : cases) {
        // The size is part of the trace because E.ZIP occurs twice, once as an error and once as a
        // valid empty archive.
        SCOPED_TRACE(c.name + " of " + std::to_string(c.bytes.size()) + " bytes");
        FileRec& file = readBytes(c.bytes, c.name);
        EXPECT_EQ(error, c.error ? "Error reading " + c.name : "");
        EXPECT_EQ(file.firstMember, nullptr);
    }
}

// Row 13 holds the name and row 14 the phase. An archive without members never gets to merging, so
// Reading stays; with a member, Merging takes its place in the same row.
TEST_F(FrameTest, ProgressShowsTheNameAndReadingThenMergingWhenThereAreMembers) {
    readBytes(zipArchive({}), "EMPTY.ZIP");
    EXPECT_NE(windowRow(13).find("EMPTY.ZIP"), std::string::npos) << windowRow(13);
    EXPECT_NE(windowRow(14).find("Reading"), std::string::npos) << windowRow(14);

    readBytes(zipArchive({{"A", "1"}}), "FULL.ZIP");
    EXPECT_NE(windowRow(13).find("FULL.ZIP"), std::string::npos);
    EXPECT_NE(windowRow(14).find("Merging"), std::string::npos) << windowRow(14);
    EXPECT_EQ(windowRow(14).find("Reading"), std::string::npos);
}

// The file went between the listing and the reading of the archive, or may not be read: it is
// reported as an archive that cannot be read, and the scan goes on.
TEST_F(FrameTest, AnArchiveThatCannotBeOpenedIsReportedAndKeepsNoMembers) {
    // The directory exists and only the file is absent, so it is the opening of the file that
    // fails.
    std::filesystem::create_directory(tempDir() + "/SUB");
    tp->drives.roots['C'] = tempDir();
    FileRec* file = makeFile("GONE.ZIP");
    std::string warning; // when the Enter of its pause is read
    // The warning is copied while the pause waits for its key, since it need not be on the screen
    // any more after the call.
    term().beforeKey = [&](int) {
        for (int row = 1; row <= 25; ++row)
            warning += screenRow(row) + "\n";
    };
    // The key is queued before the call, because the pause reads it inside readArchiveOnDrive.
    term().type("\r");
    EXPECT_FALSE(readArchiveOnDrive(*file, ScanPosition{'C', "\\SUB\\"}));
    // The hook refers to the local warning, so it must be gone before that string is.
    term().beforeKey = nullptr;
    EXPECT_NE(warning.find("Error reading GONE.ZIP"), std::string::npos) << warning;
    EXPECT_EQ(warning.find("ERROR -- reading"), std::string::npos) << warning;
    // An empty queue proves that the pause took the Enter.
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(file->firstMember, nullptr);
    freeFile(file);
}

// Archive comments of a ZIP become the archive file's description.
TEST_F(FrameTest, CommentsBecomeLinesOfFortyCharacters) {
    options.readArchiveDescriptions = true;
    std::string bytes300;
    for (int i = 0; i < 300; ++i)
        bytes300 += static_cast<char>('A' + i % 26);
    // Each control character becomes one blank, so CR LF gives two. Exactly 40 characters make one
    // line, with no empty line after it. Of 300 bytes the first 255 count: six full lines make
    // 240, and the last 15 are padded with 25 blanks.
    struct {
        std::string comment;
        std::vector<std::string> lines;
    } cases[] = {
        {std::string(41, 'x'), {std::string(40, 'x'), "x" + std::string(39, ' ')}},
        {"One\r\nTwo\tthree\x1A", {"One  Two three " + std::string(25, ' ')}},
        {std::string(40, 'y'), {std::string(40, 'y')}},
        {bytes300,
         {bytes300.substr(0, 40), bytes300.substr(40, 40), bytes300.substr(80, 40),
          bytes300.substr(120, 40), bytes300.substr(160, 40), bytes300.substr(200, 40),
          bytes300.substr(240, 15) + std::string(25, ' ')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment.size());
        // The same comment is given to the archive and to its member, as both must be split alike.
        FileRec& file = readBytes(zipArchive({{"A", "1", c.comment}}, c.comment), "C.ZIP");
        EXPECT_EQ(error, "");
        EXPECT_EQ(descriptionLines(file), c.lines);
        ASSERT_EQ(members(file).size(), 1u);
        EXPECT_EQ(descriptionLines(*members(file)[0]), c.lines);
    }
    options.readArchiveDescriptions = false;
    FileRec& file = readBytes(zipArchive({{"A", "1", "member"}}, "archive"), "C.ZIP");
    EXPECT_EQ(file.description, nullptr);
    EXPECT_EQ(members(file)[0]->description, nullptr);
}

TEST_F(FrameTest, ACommentCutOffEndsTheReadingWithAnError) {
    options.readArchiveDescriptions = true;
    std::string bytes = zipArchive({{"A", "1"}}, std::string(60, 'c'));
    // The comment is the last thing in a ZIP, so the cut leaves 50 of its 60 bytes: one full line
    // and one of 10. The member is listed ahead of it and is kept.
    bytes.resize(bytes.size() - 10);
    FileRec& file = readBytes(bytes, "CUT.ZIP");
    EXPECT_EQ(error, "Error reading CUT.ZIP");
    EXPECT_EQ(members(file).size(), 1u);
    std::vector<std::string> lines = descriptionLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::string(10, 'c') + std::string(30, ' '));
}

// Both forms give exactly 12 characters, cut or padded with blanks, and a path is not stripped. A
// counted name ends at its length; a fixed field ends at its first NUL, whatever follows it, so a
// NUL in front gives a blank name.
TEST_F(FrameTest, MemberNamesFromCountedAndFixedFields) {
    EXPECT_EQ(memberNameFromCounted("SOURCES/VERYLONG.TXT", 20).str(), "SOURCES/VERY");
    EXPECT_EQ(memberNameFromCounted("a.c", 3).str(), "a.c         ");
    EXPECT_EQ(memberNameFromCounted("", 0).str(), std::string(12, ' '));
    EXPECT_EQ(memberNameFromFixed("README.TXT\0$$").str(), "README.TXT  ");
    EXPECT_EQ(memberNameFromFixed("ABCDEFGHIJKLM").str(), "ABCDEFGHIJKL");
    EXPECT_EQ(memberNameFromFixed("\0BCDEFGHIJKLM").str(), std::string(12, ' '));
}

TEST_F(FrameTest, MembersEndInNameOrderWithEqualNamesKept) {
    FileRec& file = readBytes(arcArchive({{"ZZ.TXT", "1"},
                                          {"_A.TXT", "2"},
                                          {"README", "3"},
                                          {"README.TXT", "4"},
                                          {"A-B.C", "5"},
                                          {"A.B", "6"},
                                          {"README", "7"}}),
                              "ORDER.ARC");
    std::vector<std::string> names;
    for (FileRec* m : members(file))
        names.push_back(m->name.str());
    // The order is that of the character codes: '-' before '.', the padding blank before '.', so
    // README precedes README.TXT, and '_' after 'Z'.
    EXPECT_EQ(names, (std::vector<std::string>{"A-B.C       ", "A.B         ", "README      ",
                                               "README      ", "README.TXT  ", "ZZ.TXT      ",
                                               "_A.TXT      "}));
    // The sorted list must end at its last member, whatever place that record had in the archive.
    EXPECT_EQ(members(file).back()->next, nullptr);
}

// 0xF0000000 is 4026531840, which a signed 32-bit field would show as a negative size; it is held
// at 2147483647 instead.
TEST_F(FrameTest, SizesBeyondTheSignedRangeAreKeptAtTheLargest) {
    FileRec& file = readBytes(arcArchive({{"BIG", "", 0xF0000000u}}), "BIG.ARC");
    ASSERT_EQ(members(file).size(), 1u);
    EXPECT_EQ(members(file)[0]->size, 2147483647);
}

} // namespace

} // namespace velkor
