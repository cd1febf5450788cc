// Which names are taken for archives: the catalogue name for the six kinds of old (an
// extension anywhere in it, as written), the host name's end for today's (case-blind).
#include <string>

#include "archives/archive_contents.h"
#include "archives/other_archive.h"
#include "base/options.h"
#include "support/program_test.h"

namespace velkor {

namespace {

class ArchiveNamesTest : public ProgramTest {};

TEST_F(ArchiveNamesTest, TheHostNamesEndDecides) {
    struct Case {
        std::string name;
        MemberKind kind;
    } cases[] = {
        {"back.TaR.Gz", TarMember},
        {"x.tar.gz", TarMember},
        {"x.gz", NotMember},
        {"tar.gz", NotMember},
        {"x.tar.lzma", TarMember},
        {".tar.lzma", TarMember}, // exactly the longest extension
        {"tar.lzma", NotMember},
        {"x.lzma", NotMember},
        {"x.tar.lzmaa", NotMember},
        {"a.b.c.tar.xz", TarMember},
        {"x.TBZ2", TarMember},
        {"x.tbz2x", NotMember},
        {"X.TAR.Z", TarMember},
        {"x.z", NotMember},
        {".tar", TarMember}, // the dot at the start
        {".7z", SevenZipMember},
        {"7z", NotMember},
        {".", NotMember},
        {"x.", NotMember},
        {"isofile", NotMember}, // no dot
        {"A very long name with no dot at all", NotMember},
        {"A very long name.with.dots.iso", OtherArchiveMember},
        {"x.iso ", NotMember},
        {"x.iso.old", NotMember},
        {"x.cpio", OtherArchiveMember},
        {"x.cpi", NotMember},
        {"x.tzst", TarMember},
        {"disk.ISO", OtherArchiveMember},
        {std::string("a\0.rar", 6), RarMember},
        {"\xc3\xa9t\xc3\xa9.CAB", CabMember},
        {"x.\xc3\x89SO", NotMember}, // an É is no I
    };
    for (const Case& c : cases)
        EXPECT_EQ(otherArchiveKind(c.name), c.kind) << c.name;
}

TEST_F(ArchiveNamesTest, TheCatalogueNameShowsTheSixAnywhereAsWritten) {
    struct Case {
        const char* name;
        bool listed;
    } cases[] = {
        {"OLD.ZIP     ", true}, {"OLD.ZIP", true},   {"OLD.zip", false}, {"OLDZIP", false},
        {".ZIP", true},         {"ZIP", false},      {"A.ZIPX", true},   {"A.ZI", false},
        {"A.B.LBR", true},      {"A.LBR.TXT", true}, {"A..ARC", true},   {"A.PAK.", true},
        {"A.ZOOLZH", true},     {"A.TXT.LZH", true}, {"A.TXT", false},   {"", false},
        {".", false},           {"A.ARCHIVE", true}, {"ARC.TXT", false}, {"A.ZOO", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isListedArchive(c.name, "plain.txt"), c.listed) << c.name;
}

// Each of the six options switches off only its own kind, also in a name that holds two.
TEST_F(ArchiveNamesTest, EachOptionSwitchesOffItsOwnKind) {
    struct Case {
        bool Options::*off;
        const char* name;
        bool listed;
    } cases[] = {
        {&Options::listZipContents, "A.ZIP", false}, {&Options::listZipContents, "A.ZIP.ARC", true},
        {&Options::listArcContents, "A.ARC", false}, {&Options::listArcContents, "A.ZIP", true},
        {&Options::listPakContents, "A.PAK", false}, {&Options::listZooContents, "A.ZOO", false},
        {&Options::listLzhContents, "A.LZH", false}, {&Options::listLzhContents, "A.LZH.LBR", true},
        {&Options::listLbrContents, "A.LBR", false},
    };
    for (const Case& c : cases) {
        options.*c.off = false;
        EXPECT_EQ(isListedArchive(c.name, "a.txt"), c.listed) << c.name;
        options.*c.off = true;
    }
    for (bool Options::*on :
         {&Options::listZipContents, &Options::listArcContents, &Options::listPakContents,
          &Options::listZooContents, &Options::listLzhContents, &Options::listLbrContents})
        options.*on = false;
    EXPECT_FALSE(isListedArchive("A.ZIP", "a.txt"));
    EXPECT_FALSE(isListedArchive("A.LBR.ZOO.ARC"));
    // Today's archives keep their own option.
    EXPECT_TRUE(isListedArchive("A.ZIP", "a.tar"));
    EXPECT_TRUE(isListedArchive("A.TAR"));
    options.listOtherArchiveContents = false;
    EXPECT_FALSE(isListedArchive("A.ZIP", "a.tar"));
}

} // namespace

} // namespace velkor
