// Every sample archive read as its kind, compared with the listing an independent tool
// printed for it (names as catalogued, sizes, dates, kinds), members in name order.
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "archives/archive_test_support.h"
#include "base/options.h"

namespace velkor {

namespace {

// One row of the table: a sample file on disk and what reading it has to give. Path and catalogued
// name differ where the extension on disk is not the one the kind needs: cp409doc.ark is read as
// CP409DOC.ARC, lz5.lzs as LZ5.LZH and sfx.com as SFX.LZH. Catalogued names may repeat, as
// SUBDIR.LZH does, because a failure is traced by its path.
struct FixtureCase {
    // The text also decides which test reads the row: casesFrom looks for "/public/" in it, so a
    // sample of another project has to lie under a public directory and one made here must not.
    std::string path;        // under fixtures/archives/
    std::string catalogName; // the name it is catalogued under (gives the kind)
    MemberKind kind;
    // An expected error does not rule out members. TRUNC.LZH expects the error and its one member,
    // EMPTY.ARC the error and an empty list, so error and members are compared independently.
    bool error; // "Error reading " is expected
    // The order counts, because entry i is held against member i of the archive. It is the order
    // of character codes: "NZBIO+.ZRL" stands before "NZBIO.ZRL" since + is code 43 and the dot
    // 46, and "HELLO.TXT" before "subdir\" since capitals come before small letters.
    std::vector<ExpectedMember> members;
};

// Year 0: the date is not compared (the listing's tool reads it another way).
const ExpectedMember helloC{"HELLO.C     ", 91, 1990, 1, 15, 9, 30, 0};
// Names fill a field of 12 characters, so README.TXT is written with two blanks behind it. The
// size is that of the unpacked member, which is why one constant serves stored and compressed
// samples alike.
const ExpectedMember readmeTxt{"README.TXT  ", 976, 1989, 5, 7, 14, 3, 10};
// 1992 is a leap year, so this date checks that 29 February passes through the packed form
// unchanged. The seconds are even, as in the other samples dated to the second, because DOS time
// stores them halved: 10 is kept as 5, and an odd second could not come back.
const ExpectedMember dataBin{"DATA.BIN    ", 512, 1992, 2, 29, 12, 0, 0};
// A second of -1 is no clock value; it stands where the expected time goes to the minute. The two
// LICENSE constants have the same name and size and differ in date, so a swap shows up as a wrong
// date, not as a wrong member.
const ExpectedMember license2024{"LICENSE     ", 11357, 2024, 5, 16, 23, 8, -1};
const ExpectedMember license2025{"LICENSE     ", 11357, 2025, 12, 16, 16, 18, -1};
const ExpectedMember gpl2{"GPL-2       ", 18092, 2010, 1, 1, 0, 0, 0};
// The member is itself a compressed file, so the size expected is the 6829 bytes of that file and
// not the 18092 bytes of gpl2.
const ExpectedMember gpl2gz{"GPL-2.GZ    ", 6829, 2010, 1, 1, 0, 0, 0};

// Describes a member whose packed date and time are 0. DOS years count from 1980, so a date word
// of 0 unpacks to 1980 with month 0 and day 0. The year must not be written as 0 here:
// expectListings would then take the date from the member and the check would prove nothing.
ExpectedMember undated(std::string name, std::int32_t size) {
    // The name is the function's own copy, so padding it leaves the caller's text alone. NZDOS.ZRL
    // has 9 characters and gets 3 blanks.
    name.resize(12, ' ');
    return {name, size, 1980, 0, 0, 0, 0, 0};
}

// Only the day: the lister takes the time from an extension that the header's own time field
// does not follow (a Unix time beside the DOS time of level 1, OS/2 times beside level 3's).
ExpectedMember dayOnly(std::string name, std::int32_t size, int year, int month, int day) {
    // Brings the name to the 12 characters of the catalogue's field: "subdir\" gets 5 blanks,
    // while "Long Filenam" already has its 12. A longer name would be cut here.
    name.resize(12, ' ');
    // The -1 as hour takes the time out of the comparison, and the minute and second after it are
    // mere fillers. Year, month and day are still checked.
    return {name, size, year, month, day, -1, 0, 0};
}

// A library member of a day in 1989 without a time.
ExpectedMember lbrDay(std::string name, std::int32_t size, int month, int day) {
    name.resize(12, ' ');
    // The hour is 0 and not the -1 of dayOnly, so midnight is the time expected: a CP/M day count
    // holds no time, and the time word of these members adds none.
    return {name, size, 1989, month, day, 0, 0, 0};
}

// The members of METHOD9.ARC share the day, 20 September 1990, and the hour, 18; the minute is 2
// or 3. The second is left open with -1.
ExpectedMember at1802(std::string name, std::int32_t size, int minute) {
    name.resize(12, ' ');
    return {name, size, 1990, 9, 20, 18, minute, -1};
}

// Builds the whole table anew for each call and hands it over by value, which is what lets
// casesFrom move rows out of it. A new sample needs a row here and no other change, as the tests
// loop over the rows.
std::vector<FixtureCase> fixtureCases() {
    // The name keeps its path and is cut at 12 characters: "SOURCES/" takes 8 of them and leaves 4
    // for VERYLONG.TXT. The slash is the separator that ZIP stores; level 0 LZH headers have a
    // backslash in the same place, hence the second constant.
    const ExpectedMember veryLongZip{"SOURCES/VERY", 138, 1991, 12, 31, 23, 59, 58};
    const ExpectedMember veryLongLzh{"SOURCES\\VERY", 138, 1991, 12, 31, 23, 59, 58};
    // The same member without its directory, for STORED.ARC and for LZH levels 1 and 2, where the
    // file name is listed without the path. VERYLONG.TXT fills the 12 characters exactly.
    const ExpectedMember veryLong{"VERYLONG.TXT", 138, 1991, 12, 31, 23, 59, 58};
    // Made at test time: zip dates what it reads from standard input "now".
    const ExpectedMember stdinMember{"-           ", 91, 0, 0, 0, 0, 0, 0};
    // Similar samples can end differently by kind, so the error flag cannot be copied from one
    // kind to the next. EMPTY.ZIP is read without an error and EMPTY.ARC with one; a
    // self-extracting program gives an error as ZIP but a silent, empty list as LZH. Letters
    // differ too: T.ARC keeps "t.txt" in small letters while T.ZOO expects "T.TXT".
    return {
        {"zip/normal.zip", "NORMAL.ZIP", ZipMember, false, {helloC, readmeTxt, veryLongZip}},
        {"zip/dosstyle.zip",
         "DOSSTYLE.ZIP",
         ZipMember,
         false,
         {dataBin, readmeTxt, {"SOURCES/    ", 0, 1991, 12, 31, 23, 59, 58}, veryLongZip}},
        {"zip/stored.zip", "STORED.ZIP", ZipMember, false, {helloC, readmeTxt}},
        {"zip/empty.zip", "EMPTY.ZIP", ZipMember, false, {}},
        {"zip/comment.zip", "COMMENT.ZIP", ZipMember, false, {helloC, readmeTxt}},
        {"zip/stream_pipe.zip", "PIPE.ZIP", ZipMember, false, {helloC, readmeTxt}},
        {"zip/stream_stdin.zip", "STDIN.ZIP", ZipMember, false, {stdinMember}},
        {"zip/stream_stdin_zip64.zip", "STDIN64.ZIP", ZipMember, false, {stdinMember}},
        {"zip/encrypted.zip", "SECRET.ZIP", ZipMember, false, {helloC, readmeTxt}},
        // A self-extracting archive begins with its program, not with "PK".
        {"zip/sfx_unadjusted.zip", "SFX1.ZIP", ZipMember, true, {}},
        {"zip/sfx_adjusted.zip", "SFX2.ZIP", ZipMember, true, {}},

        {"arc/normal.arc", "NORMAL.ARC", ArcMember, false, {dataBin, helloC, readmeTxt}},
        {"arc/squashed.arc", "SQUASHED.ARC", ArcMember, false, {helloC, readmeTxt}},
        {"arc/stored.arc", "STORED.ARC", ArcMember, false, {helloC, readmeTxt, veryLong}},
        {"arc/methods.arc",
         "METHODS.ARC",
         ArcMember,
         false,
         {dataBin,
          readmeTxt,
          {"SKEW.TXT    ", 400, 1993, 6, 30, 18, 45, 20},
          {"TINY.DAT    ", 41, 1988, 8, 8, 8, 8, 8}}},
        {"arc/empty.arc", "EMPTY.ARC", ArcMember, true, {}},
        {"arc/public/patool/t.arc",
         "T.ARC",
         ArcMember,
         false,
         {{"t.txt       ", 2, 2013, 2, 22, 14, 48, -1},
          {"t2.txt      ", 2, 2013, 2, 22, 14, 48, -1}}},
        {"arc/public/patool/p.arc",
         "P.ARC",
         ArcMember,
         false,
         {{"t.txt       ", 2, 2013, 2, 22, 18, 48, -1},
          {"t2.txt      ", 2, 2013, 2, 22, 21, 48, -1}}},
        // Another program's format under the same extension: no marker, a silent end.
        {"arc/public/patool/t.freearc.arc", "FREEARC.ARC", ArcMember, false, {}},
        {"arc/public/unarc-rs/cpm.arc",
         "CPM.ARC",
         ArcMember,
         false,
         {{"DDTZ.COM    ", 9984, 1985, 11, 20, 0, 0, -1},
          {"READ.COM    ", 128, 1985, 11, 20, 0, 1, -1}}},
        {"arc/public/unarc-rs/crunch.arc", "CRUNCH.ARC", ArcMember, false, {license2024}},
        {"arc/public/unarc-rs/crunch2.arc", "CRUNCH2.ARC", ArcMember, false, {license2024}},
        {"arc/public/unarc-rs/squashed.arc", "SQUASHED.ARC", ArcMember, false, {license2024}},
        {"arc/public/unarc-rs/store.arc", "STORE.ARC", ArcMember, false, {license2024}},
        {"arc/public/unarc-rs/wrongcrc16.arc", "WRONGCRC.ARC", ArcMember, false, {license2024}},
        {"arc/public/unarc-rs/license_cypted.arc", "CYPTED.ARC", ArcMember, false, {license2025}},
        {"arc/public/80un/ark11.arc",
         "ARK11.ARC",
         ArcMember,
         false,
         {{"ARK.COM     ", 9088, 1989, 9, 30, 5, 50, -1},
          {"ARK11.FOR   ", 384, 1989, 9, 30, 5, 51, -1},
          {"ARKDATZS.HEX", 512, 1989, 9, 30, 5, 42, -1},
          {"ARKZS.COM   ", 9088, 1989, 9, 30, 5, 43, -1}}},
        {"arc/public/80un/method2.arc",
         "METHOD2.ARC",
         ArcMember,
         false,
         {{"MAP104.ARC  ", 11776, 1989, 4, 25, 8, 23, -1},
          {"PICS-QL.DOC ", 3584, 1989, 4, 25, 8, 24, -1}}},
        // Begins with a member of no length.
        {"arc/public/80un/method9.arc",
         "METHOD9.ARC",
         ArcMember,
         false,
         {at1802("-03MAR86", 0, 2),        at1802("B5-TIME.INF", 1536, 2),
          at1802("B5C-2805.INS", 2688, 2), at1802("B5C-5832.INS", 2944, 2),
          at1802("B5C-BBII.INS", 2688, 2), at1802("B5C-COMP.INS", 3840, 2),
          at1802("B5C-CPM3.INS", 4480, 2), at1802("B5C-CW.INS", 3072, 2),
          at1802("B5C-DCH2.INS", 7680, 2), at1802("B5C-H8F2.INS", 1920, 2),
          at1802("B5C-KCT.INS", 1792, 3),  at1802("B5C-KP4.INS", 2560, 3),
          at1802("B5C-KPRO.INS", 5120, 3), at1802("B5C-LEG2.INS", 4352, 3),
          at1802("B5C-MORE.INS", 7936, 3), at1802("B5C-MTN2.INS", 4864, 3),
          at1802("B5C-OKI1.INS", 4992, 3), at1802("B5C-QX11.INS", 3584, 3),
          at1802("B5C-SS1.INS", 2816, 3),  at1802("B5C-XERO.INS", 2432, 3),
          at1802("B5C-ZCLK.INS", 5120, 3), at1802("TIME2.ASM", 14720, 3),
          at1802("ZTIM-S3.CPM", 6656, 2)}},
        {"arc/public/80un/cp409doc.ark",
         "CP409DOC.ARC",
         ArcMember,
         false,
         {{"CPAAAA.ANN  ", 5085, 1988, 5, 18, 15, 7, -1},
          {"CPAAAA.HLP  ", 8368, 1988, 5, 18, 9, 29, -1},
          {"CPKERM.DOC  ", 101611, 1988, 5, 20, 10, 59, -1},
          {"CPKERM.TXT  ", 9439, 1988, 5, 17, 19, 14, -1},
          {"CPKFET.DDT  ", 1914, 1988, 5, 17, 19, 14, -1},
          {"CPKFET.MSG  ", 1286, 1988, 5, 17, 19, 14, -1},
          {"CPVZ80.BWR  ", 902, 1988, 5, 17, 19, 15, -1},
          {"CPZSPA.DOC  ", 3886, 1988, 5, 17, 19, 15, -1}}},

        {"pak/public/unarc-rs/license.pak", "LICENSE.PAK", PakMember, false, {license2025}},
        {"pak/public/unarc-rs/license_crunched.pak",
         "CRUNCHED.PAK",
         PakMember,
         false,
         {license2025}},
        {"pak/public/unarc-rs/license_crushed.pak", "CRUSHED.PAK", PakMember, false, {license2025}},
        {"pak/public/unarc-rs/license_squashed.pak",
         "SQUASHED.PAK",
         PakMember,
         false,
         {license2025}},

        {"zoo/public/patool/t.zoo",
         "T.ZOO",
         ZooMember,
         false,
         {{"T.TXT       ", 2, 2012, 12, 18, 11, 45, -1},
          {"T2.TXT      ", 2, 2013, 2, 22, 14, 50, -1}}},
        {"zoo/public/unarc-rs/default.zoo", "DEFAULT.ZOO", ZooMember, false, {license2024}},
        {"zoo/public/unarc-rs/high_per.zoo", "HIGH_PER.ZOO", ZooMember, false, {license2024}},
        {"zoo/public/unarc-rs/store.zoo", "STORE.ZOO", ZooMember, false, {license2024}},
        {"zoo/public/unarc-rs/wrongcrc16.zoo", "WRONGCRC.ZOO", ZooMember, false, {license2024}},

        {"lbr/public/RomWBW/BGZRDS19.LBR",
         "BGZRDS19.LBR",
         LbrMember,
         false,
         {undated("BGZRDS19.DOC", 384), undated("BGZRDS19.HEX", 384)}},
        {"lbr/public/80un/crlzh20.lbr",
         "CRLZH20.LBR",
         LbrMember,
         false,
         {undated("-READ.1ST", 1024),     undated("-SOURCE.NYT", 2688),
          undated("COMMONLZ.LYB", 28672), undated("CRLZH.RYL", 2688),
          undated("CRLZH.SYR", 2176),     undated("CRLZH20.CYG", 2432),
          undated("CRLZH20.CYM", 5888),   undated("CRLZH20.FOR", 512),
          undated("CRLZH20.ZY0", 10624),  undated("CRLZH20Z.CYM", 5504),
          undated("CRLZHCF.TYT", 1920),   undated("CRLZHCF.ZY0", 4480),
          undated("FILE.LYT", 1408),      undated("LZH-OVL.AYM", 2560),
          undated("LZHREL.DYC", 6912),    undated("NOTES20.DYC", 13824),
          undated("PARSEFCB.REL", 512),   undated("PARSEFCB.SYR", 512),
          undated("PATCH20.DYC", 640),    undated("RELEASE.NYT", 2688),
          undated("UCRLZH20.COM", 8704),  undated("UCRLZH20.ZY0", 18304),
          undated("UNCR1.RYL", 896),      undated("UNCR1.SYR", 768),
          undated("UNLZH.RYL", 2048),     undated("UNLZH.SYR", 1664),
          undated("UNLZH20Z.CYM", 6016),  undated("USAGE20.DYC", 5504),
          undated("USQREL.RYL", 512),     undated("USQREL.SYR", 512)}},
        // The lister shows the name stored inside crunched members (FCP.DOC); the directory
        // holds FCP.DZC. Dates are CP/M day counts, times as stored.
        {"lbr/public/RomWBW/FCP.LBR",
         "FCP.LBR",
         LbrMember,
         false,
         {lbrDay("FCP-4.ZRL", 896, 10, 10), lbrDay("FCP-4T.ZRL", 896, 10, 10),
          lbrDay("FCP-5.ZRL", 1024, 10, 10), lbrDay("FCP-5T.ZRL", 1024, 10, 10),
          lbrDay("FCP-6.ZRL", 1152, 10, 10), lbrDay("FCP-6T.ZRL", 1152, 10, 10),
          lbrDay("FCP-7T.ZRL", 1408, 10, 10), lbrDay("FCP.DZC", 2560, 11, 5)}},
        {"lbr/public/RomWBW/NZCOM.LBR",
         "NZCOM.LBR",
         LbrMember,
         false,
         {lbrDay("NZBIO+.ZRL", 512, 11, 5),
          lbrDay("NZBIO.ZRL", 384, 11, 5),
          lbrDay("NZCOM.NDR", 128, 10, 11),
          {"NZCPR.ZRL   ", 2944, 1991, 11, 10, 14, 17, 0},
          undated("NZDOS.ZRL", 4224),
          lbrDay("NZFCP.ZRL", 1024, 10, 10),
          lbrDay("NZIOP.ZRL", 256, 11, 5),
          lbrDay("NZRCP.ZRL", 3072, 10, 4)}},

        // The lister shows the names stored inside crunched members (HELP.HLP); the
        // directory holds HELP.HZP, and sizes in whole sectors.
        {"lbr/public/RomWBW/HLPFILES.LBR",
         "HLPFILES.LBR",
         LbrMember,
         false,
         {{"HELP.HZP    ", 768, 1991, 8, 17, 20, 57, 0},
          {"IF.HZP      ", 2304, 1991, 8, 17, 20, 58, 0},
          {"IFCOM.HZP   ", 3712, 1991, 8, 17, 20, 58, 0},
          {"MENU.HLP    ", 384, 1991, 9, 8, 8, 34, 0},
          {"RCP.HZP     ", 6784, 1991, 8, 17, 20, 59, 0},
          {"SALIAS.HZP  ", 3072, 1990, 9, 6, 0, 0, 0}}},

        {"lzh/level0.lzh", "LEVEL0.LZH", LzhMember, false, {helloC, readmeTxt, veryLongLzh}},
        {"lzh/level1.lzh", "LEVEL1.LZH", LzhMember, false, {helloC, readmeTxt, veryLong}},
        {"lzh/level2.lzh", "LEVEL2.LZH", LzhMember, false, {helloC, readmeTxt, veryLong}},
        {"lzh/level0_stored.lzh",
         "STORED.LZH",
         LzhMember,
         false,
         {helloC, {"TINY.DAT    ", 41, 1988, 8, 8, 8, 8, 8}}},
        {"lzh/level1_lh6.lzh", "LH6.LZH", LzhMember, false, {dataBin, readmeTxt}},
        {"lzh/level0_dir.lzh",
         "DIR.LZH",
         LzhMember,
         false,
         {readmeTxt, {"SOURCES\\    ", 0, 1991, 12, 31, 23, 59, 58}, veryLongLzh}},
        {"lzh/level2_lh7.lzh",
         "LH7.LZH",
         LzhMember,
         false,
         {readmeTxt, {"SKEW.TXT    ", 400, 1993, 6, 30, 18, 45, 20}}},
        {"lzh/public/lhasa/lharc113/lh0.lzh", "LH0.LZH", LzhMember, false, {gpl2gz}},
        {"lzh/public/lhasa/lharc113/lh1.lzh", "LH1.LZH", LzhMember, false, {gpl2}},
        {"lzh/public/lhasa/lharc113/subdir.lzh",
         "SUBDIR.LZH",
         LzhMember,
         false,
         {{"SUBDIR\\SUBDI", 12, 2010, 1, 1, 0, 0, 0}}},
        {"lzh/public/lhasa/lha213/lh5.lzh", "LH5.LZH", LzhMember, false, {gpl2}},
        {"lzh/public/lhasa/lha213/subdir.lzh",
         "SUBDIR.LZH",
         LzhMember,
         false,
         {{"HELLO.TXT   ", 12, 2010, 1, 1, 0, 0, 0}}},
        {"lzh/public/lhasa/lha255e/lh0.lzh", "LH0.LZH", LzhMember, false, {gpl2gz}},
        {"lzh/public/lhasa/regression/multiple.lzh",
         "MULTIPLE.LZH",
         LzhMember,
         false,
         {{"file1.txt   ", 11, 2000, 1, 1, 0, 0, 0},
          {"file2-1.txt ", 15, 2000, 1, 1, 0, 0, 0},
          {"file2-2.txt ", 15, 2000, 1, 1, 0, 0, 0},
          {"file3.txt   ", 11, 2000, 1, 1, 0, 0, 0},
          {"file4.txt   ", 12, 2000, 1, 1, 0, 0, 0}}},
        {"lzh/public/lhasa/regression/unixsep.lzh",
         "UNIXSEP.LZH",
         LzhMember,
         false,
         {{"SUBDIR/SUBDI", 12, 2010, 1, 1, 0, 0, 0}}},
        // Cut off inside the data of its only member.
        {"lzh/public/lhasa/regression/truncated.lzh", "TRUNC.LZH", LzhMember, true, {gpl2}},
        // Other programs' methods: no "lh", a silent end.
        {"lzh/public/lhasa/larc333/lz5.lzs", "LZ5.LZH", LzhMember, false, {}},
        {"lzh/public/lhasa/larc333/subdir.lzs", "SUBDIR.LZH", LzhMember, false, {}},
        {"lzh/public/lhasa/pmarc124/mtcd.pma", "MTCD.LZH", LzhMember, false, {}},
        // Self-extracting: a program stands where the first header would.
        {"lzh/public/lhasa/lharc113/sfx.com", "SFX.LZH", LzhMember, false, {}},
        {"lzh/public/lhasa/lha213/sfx.exe", "SFX.LZH", LzhMember, false, {}},
        {"lzh/public/lhasa/lengths/lh1-0.lzh",
         "LH1-0.LZH",
         LzhMember,
         false,
         {dayOnly("0.bin", 0, 2011, 7, 3)}},
        {"lzh/public/lhasa/lh2_222/readonly.lzh",
         "READONLY.LZH",
         LzhMember,
         false,
         {{"readonly.txt", 12, 2025, 6, 28, 12, 27, -1}}},
        {"lzh/public/lhasa/lh2_222/subdir.lzh",
         "SUBDIR.LZH",
         LzhMember,
         false,
         {{"subdir\\SUBDI", 14, 2025, 6, 28, 12, 2, -1}}},
        {"lzh/public/lhasa/lha255e/subdir.lzh",
         "SUBDIR.LZH",
         LzhMember,
         false,
         {{"HELLO.TXT   ", 12, 2010, 1, 1, 0, 0, 0}}},
        {"lzh/public/lhasa/lha_os2_208/lfn.lzh",
         "LFN.LZH",
         LzhMember,
         false,
         {{"Long Filenam", 14, 2011, 12, 3, 16, 38, -1}}},
        // Level 3: word size 4, the name in an extended header.
        {"lzh/public/lhasa/lha_os2_208/h3_lfn.lzh",
         "H3_LFN.LZH",
         LzhMember,
         false,
         {dayOnly("Long Filenam", 14, 2011, 12, 3)}},
        {"lzh/public/lhasa/lha_os2_208/h3_subdir.lzh",
         "H3_SUBDI.LZH",
         LzhMember,
         false,
         {dayOnly("HELLO.TXT", 14, 2011, 12, 3), dayOnly("subdir\\", 0, 2011, 12, 3),
          dayOnly("subdir\\subdi", 0, 2011, 12, 3)}},
        // Level 0 with a Unix extension after the check value, counted in the size byte; its
        // directory entries have empty names.
        {"lzh/public/lhasa/lha_unix114i/h0_subdir.lzh",
         "H0_SUBDI.LZH",
         LzhMember,
         false,
         {{"            ", 0, 2012, 4, 24, 20, 31, -1},
          {"            ", 0, 2012, 4, 24, 20, 31, -1},
          {"hello.txt   ", 12, 2010, 1, 1, 0, 0, 0}}},
        {"lzh/public/lhasa/lha_unix114i/h1_subdir.lzh",
         "H1_SUBDI.LZH",
         LzhMember,
         false,
         {{"hello.txt   ", 12, 2010, 1, 1, 0, 0, 0},
          dayOnly("subdir\\", 0, 2012, 4, 24),
          dayOnly("subdir\\subdi", 0, 2012, 4, 24)}},
        {"lzh/public/lhasa/lha_unix114i/h2_subdir.lzh",
         "H2_SUBDI.LZH",
         LzhMember,
         false,
         {{"hello.txt   ", 12, 2010, 1, 1, 0, 0, 0},
          {"subdir\\     ", 0, 2012, 4, 24, 19, 31, -1},
          {"subdir\\subdi", 0, 2012, 4, 24, 19, 31, -1}}},
        {"lzh/public/lhasa/regression/dir.lzh",
         "DIR.LZH",
         LzhMember,
         false,
         {dayOnly("dir\\", 0, 2012, 4, 6)}},
        {"lzh/public/patool/t.lha",
         "T.LZH",
         LzhMember,
         false,
         {dayOnly("t.txt", 2, 2010, 2, 19), dayOnly("t\\", 0, 2010, 2, 19)}},
        {"lzh/public/patool/t.lzh",
         "T.LZH",
         LzhMember,
         false,
         {dayOnly("t.txt", 3, 2010, 2, 19), dayOnly("t\\", 0, 2010, 2, 19)}},
    };
}

// The listings were made with TZ=UTC; Unix times are catalogued as local times.
class FixtureListingTest : public ArchiveTest {
  protected:
    // Puts the process into UTC for the length of one test, after the base class is ready and
    // before an archive is read. Without this the LZH samples with Unix times would be off by the
    // offset of the machine's zone, and near midnight by a day.
    void SetUp() override {
        ArchiveTest::SetUp();
        // The pointer leads into the environment itself and may no longer hold after setenv, so
        // the text is copied into zone_ before TZ is replaced.
        const char* tz = std::getenv("TZ");
        // An unset TZ and an empty one are different settings: unset means the system's zone,
        // empty means UTC. The flag keeps them apart, which zone_ alone could not.
        hadZone_ = tz != nullptr;
        if (tz)
            zone_ = tz;
        // The last argument 1 overwrites a TZ that is already there; with 0 the user's zone would
        // stay in force.
        setenv("TZ", "UTC", 1);
        // Changing the variable is not enough by itself: tzset makes the C library take over the
        // new zone for conversions that do not look at TZ again.
        tzset();
    }
    // Undoes SetUp in reverse order, so that tests run later in the same process find the zone
    // they started with.
    void TearDown() override {
        // A TZ that was not there is removed again and not set to an empty text, which would leave
        // the process in UTC.
        if (hadZone_)
            setenv("TZ", zone_.c_str(), 1);
        else
            unsetenv("TZ");
        // The library still works with UTC until it is told to look at the restored variable.
        tzset();
        ArchiveTest::TearDown();
    }

    // Reads each case and compares its members with the listing's.
    void expectListings(const std::vector<FixtureCase>& cases);

  private:
    // Set by SetUp and read by TearDown. GoogleTest makes a new fixture object for each test, so
    // the value does not carry over from one test to the next.
    bool hadZone_ = false;
    std::string zone_;
};

// The samples made by the tools here, or the other projects' ones.
std::vector<FixtureCase> casesFrom(bool otherProjects) {
    std::vector<FixtureCase> cases;
    // The loop keeps the temporary table alive until it ends, and nobody else refers to its rows,
    // so they can be moved. The comparison is true for "/public/" found and true asked for, or not
    // found and false asked for; thus each row falls into exactly one of the two groups, and its
    // order is kept.
    for (FixtureCase& c : fixtureCases())
        if ((c.path.find("/public/") != std::string::npos) == otherProjects)
            cases.push_back(std::move(c));
    return cases;
}

// Reads the samples one after the other and checks error text and members of each. The assertion
// on the file returns from this function, so a missing sample ends the loop; differences in error
// or members are noted and the loop goes on.
void FixtureListingTest::expectListings(const std::vector<FixtureCase>& cases) {
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = fixturePath("archives/" + c.path);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // The sample is read under its catalogued name, so the kind follows from that and not from
        // the path. The error text and the member list checked below are the results of this call
        // and have to be looked at before the next one.
        FileRec& archive = readHost(path, c.catalogName);
        // The message names the archive as catalogued, "Error reading TRUNC.LZH", whatever the
        // file on disk is called. A row without an error demands an empty text.
        EXPECT_EQ(error, c.error ? "Error reading " + c.catalogName : "") << c.path;
        // A copy, because dates are filled in below and the row itself is const.
        std::vector<ExpectedMember> expected = c.members;
        // Paired with the expected list by position. The loop below stops at the end of the
        // shorter list, so a wrong number of members does not lead it past an end.
        std::vector<FileRec*> got = members(archive);
        // Dates the listing does not give are taken as read.
        for (std::size_t i = 0; i < expected.size() && i < got.size(); ++i)
            if (expected[i].year == 0) {
                // The member's own date is put into the expectation, which makes the date
                // comparison come out equal. For the "-" member of STDIN.ZIP that leaves the name,
                // the size of 91 and the kind to be checked.
                DateTimeParts p = unpackDateTime(got[i]->dateTime);
                expected[i].year = p.year;
                expected[i].month = p.month;
                expected[i].day = p.day;
                expected[i].hour = p.hour;
                expected[i].minute = p.minute;
                expected[i].second = p.second;
            }
        expectMembers(archive, expected, c.kind);
    }
}

// Needs no shared samples, so it runs wherever the fixtures made here are present.
TEST_F(FixtureListingTest, EveryMadeSampleGivesTheListedMembers) {
    expectListings(casesFrom(false));
}

TEST_F(FixtureListingTest, EveryOtherProjectsSampleGivesTheListedMembers) {
    // The check has to come before expectListings, which asserts that each file exists and would
    // report a failure, not a skipped test, where the shared samples are absent.
    SKIP_WITHOUT_SHARED_SAMPLES();
    expectListings(casesFrom(true));
}

// With descriptions read, the comments the listings show become descriptions and no other
// sample gets one (the PAK samples carry extension records, none of them a comment).
TEST_F(FixtureListingTest, CommentsOfTheSamplesBecomeDescriptions) {
    // Has to be on before the first archive is read, since the descriptions are made while
    // reading.
    options.readArchiveDescriptions = true;
    // Starts with the made samples and adds the shared ones where they exist. The test is not
    // skipped without them, so comment.zip, the one sample with comments, is checked in either
    // case.
    std::vector<FixtureCase> cases = casesFrom(false);
    if (haveSharedSamples())
        for (FixtureCase& c : casesFrom(true))
            cases.push_back(std::move(c));
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.path);
        FileRec& archive = readHost(fixturePath("archives/" + c.path), c.catalogName);
        EXPECT_EQ(error, c.error ? "Error reading " + c.catalogName : "");
        // The count alone is enough here, since the two tests above compare names, sizes and
        // dates. It shows that reading comments neither adds nor loses members.
        EXPECT_EQ(members(archive).size(), c.members.size());
        // Both lists stay empty for every sample but comment.zip, and an empty list is the demand
        // that there be no description.
        std::vector<std::string> archiveLines, helloLines;
        if (c.path == "zip/comment.zip") {
            // "Archive comment line 1", CR LF, "Disk 001 of 003 - test fixture".
            archiveLines = {"Archive comment line 1  Disk 001 of 003 ",
                            padded<40>("- test fixture").str()};
            // The comment has 26 characters, so one line holds it with 14 blanks.
            helloLines = {padded<40>("Member comment for HELLO.C").str()};
        }
        EXPECT_EQ(descriptionLines(archive), archiveLines);
        // Looks at all members, not just HELLO.C: README.TXT in comment.zip must come out without
        // a description, and so must HELLO.C in the other samples, where helloLines is empty.
        for (FileRec* m : members(archive))
            EXPECT_EQ(descriptionLines(*m),
                      m->name.str() == "HELLO.C     " ? helloLines : std::vector<std::string>{})
                << m->name.str();
    }
}

} // namespace

} // namespace velkor
