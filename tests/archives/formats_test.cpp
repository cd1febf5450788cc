// The edge cases of each directory format, on archives put together byte by byte.
#include <ctime>

#include "archives/archive_builders.h"
#include "archives/archive_frame.h"
#include "archives/archive_test_support.h"
#include "base/options.h"
#include "platform/files/host_file_source.h"
#include "update/archive_members.h"
#include "update/read_directory.h"

namespace velkor {

namespace {

// Adds to the common archive fixture what these tests compare with: the names of an archive's
// members and a text padded to one description line. The byte strings themselves come from the
// builders and from the small functions placed before the tests that use them.
class FormatsTest : public ArchiveTest {
  protected:
    // Gives the names in the order of the member list, which is name order and not the order in
    // the archive. They come with their padding, so expected names must be 12 characters long.
    static std::vector<std::string> names(const FileRec& archive) {
        std::vector<std::string> list;
        for (FileRec* m : members(archive))
            list.push_back(m->name.str());
        return list;
    }
    // Description lines are 40 characters wide, so a short text has to be padded before it can
    // equal one.
    static std::string line(const std::string& text) { return padded<40>(text).str(); }
};

// ZIP

std::string zip64Extra(std::uint64_t size) {
    // The field has the number 1 and 16 bytes of data: the unpacked and the packed size with 8
    // bytes each, here the same value. With the 4 bytes in front it is 20 bytes long.
    return le16(1) + le16(16) + le64(size) + le64(size);
}

TEST_F(FormatsTest, ZipSizesInZip64FieldsAreLimitedToTheLargestSize) {
    ZipEntry huge("HUGE.DAT", "x");
    // The 32-bit field filled with ones says that the real size stands in the ZIP64 field.
    huge.size = 0xFFFFFFFFu;
    // Another field of 2 + 2 + 5 = 9 bytes stands first, so the reader finds the ZIP64 field only
    // if it steps over fields by their lengths. The size of 5000000000 does not fit into a signed
    // 32-bit number.
    huge.extra = le16(0x5455) + le16(5) + std::string(5, '\1') + zip64Extra(5000000000ull);
    ZipEntry modest("MODEST.DAT", "y");
    modest.size = 0xFFFFFFFFu;
    // 3000000 fits and must come back unchanged, which shows that the size really is taken from
    // the ZIP64 field.
    modest.extra = zip64Extra(3000000);
    ZipEntry none("NONE.DAT", "z");
    // The mark without a ZIP64 field: there is nothing to replace 4294967295, so this value itself
    // is limited.
    none.size = 0xFFFFFFFFu;
    FileRec& zip = readBytes(zipArchive({huge, modest, none}), "BIG.ZIP");
    EXPECT_EQ(error, "");
    ASSERT_EQ(members(zip).size(), 3u);
    // The limit is 2147483647, the largest signed 32-bit number. The three names are already in
    // name order, so the indexes follow the order of the entries.
    EXPECT_EQ(members(zip)[0]->size, 2147483647);
    EXPECT_EQ(members(zip)[1]->size, 3000000);
    EXPECT_EQ(members(zip)[2]->size, 2147483647);
}

TEST_F(FormatsTest, ZipRecordOfAnotherTypeEndsWithAnErrorAfterTheMembers) {
    std::string bytes = zipArchive({{"ONE.TXT", "1"}, {"TWO.TXT", "2"}});
    // Searched from the back, because the end record is the last record of the archive.
    std::size_t end = bytes.rfind("PK\x05\x06");
    // Puts a 6-byte record between the central directory and the end record. The directory lies
    // before this place and does not move, so its members are read first and the error comes after
    // them.
    bytes.insert(end, "PK\x05\x05" + le16(0));
    FileRec& zip = readBytes(bytes, "SIGNED.ZIP");
    EXPECT_EQ(error, "Error reading SIGNED.ZIP");
    EXPECT_EQ(names(zip), (std::vector<std::string>{"ONE.TXT     ", "TWO.TXT     "}));
}

TEST_F(FormatsTest, ZipCutOffInsideItsFirstMember) {
    std::string bytes = zipArchive({{"ONE.TXT", std::string(300, 'a')}});
    // A local header has at least 30 bytes and 300 bytes of data follow it, so 100 bytes end
    // inside the data. No member is listed then, unlike a cut LZH archive, which keeps the member
    // it was in.
    FileRec& zip = readBytes(bytes.substr(0, 100), "CUT.ZIP");
    EXPECT_EQ(error, "Error reading CUT.ZIP");
    EXPECT_EQ(zip.firstMember, nullptr);
}

TEST_F(FormatsTest, ZipWithDataDescriptorsAndADamagedCentralDirectory) {
    std::string bytes = zipArchive({{"ONE.TXT", "1"}});
    // Byte 6 is the low byte of the flags in the first local header, and 8 sets bit 3. The sizes
    // then follow the data, so the local header does not tell where the next one begins and the
    // central directory is needed.
    bytes[6] = 8; // sizes in a data descriptor
    // Without the end record there is no pointer to the central directory, so the reading ends
    // with an error and no member.
    std::string noEnd = bytes.substr(0, bytes.rfind("PK\x05\x06"));
    FileRec& lost = readBytes(noEnd, "LOST.ZIP");
    EXPECT_EQ(error, "Error reading LOST.ZIP");
    EXPECT_EQ(lost.firstMember, nullptr);

    // The same bytes with the end record in place, to show that the flag alone does no harm.
    std::string found = bytes;
    FileRec& zip = readBytes(found, "FOUND.ZIP");
    EXPECT_EQ(error, "");
    EXPECT_EQ(names(zip), std::vector<std::string>{"ONE.TXT     "});

    // An offset that misses the directory: it lies right before the end record.
    std::string offsetOff = bytes;
    // The directory's offset stands at byte 16 of the end record, after the signature (4), four
    // counts of 2 bytes and the directory's size (4). The size is left alone, so going back by it
    // from the end record still leads to the directory.
    offsetOff.replace(offsetOff.rfind("PK\x05\x06") + 16, 4, le32(3));
    FileRec& moved = readBytes(offsetOff, "MOVED.ZIP");
    EXPECT_EQ(error, "");
    EXPECT_EQ(names(moved), std::vector<std::string>{"ONE.TXT     "});
}

// ARC and PAK

std::string pakWithComments(const std::string& records) {
    // The headers stand in the order B, A, C, which differs from name order, so a comment given to
    // the wrong member shows. The records follow the bytes of the archive.
    return arcArchive({{"B.TXT", "bb"}, {"A.TXT", "a"}, {"C.TXT", "ccc"}}) + records;
}

TEST_F(FormatsTest, PakCommentsForTheArchiveAndForMembersInHeaderOrder) {
    // The second argument is the member's place in header order, counted from 1, and 0 means the
    // archive. The first argument is the kind of record: 1 carries a comment, 2 must be passed
    // over. The closing FE 00 needs its length spelled out, because a plain literal would end at
    // the zero byte.
    std::string records = pakRecord(1, 0, "The archive") + pakRecord(1, 2, "Second member") +
                          pakRecord(2, 1, "not a comment") + std::string("\xFE\x00", 2);
    // Read first with descriptions off: the records must then give neither an error nor a
    // description.
    FileRec& off = readBytes(pakWithComments(records), "NOTES.PAK");
    EXPECT_EQ(error, "");
    EXPECT_EQ(off.description, nullptr);
    EXPECT_EQ(names(off),
              (std::vector<std::string>{"A.TXT       ", "B.TXT       ", "C.TXT       "}));

    options.readArchiveDescriptions = true;
    FileRec& on = readBytes(pakWithComments(records), "NOTES.PAK");
    EXPECT_EQ(error, "");
    EXPECT_EQ(descriptionLines(on), std::vector<std::string>{line("The archive")});
    ASSERT_EQ(members(on).size(), 3u);
    // The bytes are built as for an ARC archive; the name NOTES.PAK makes the members PAK members.
    EXPECT_EQ(members(on)[0]->memberKind, PakMember);
    // A.TXT is first by name but second by header, so record number 2 belongs to it and not to
    // B.TXT.
    EXPECT_EQ(descriptionLines(*members(on)[0]), std::vector<std::string>{line("Second member")});
    // B.TXT is the first header, and the record for number 1 is of kind 2, so it gets no
    // description.
    EXPECT_EQ(members(on)[1]->description, nullptr);
    EXPECT_EQ(members(on)[2]->description, nullptr);
}

TEST_F(FormatsTest, PakCommentRecordsEndsAndErrors) {
    options.readArchiveDescriptions = true;
    struct {
        std::string what;
        std::string records;
        bool error;
        std::vector<std::string> archiveLines;
    } cases[] = {
        {"no records", "", false, {}},
        {"records ended by FE 00",
         pakRecord(1, 0, "A") + std::string("\xFE\x00", 2),
         false,
         {line("A")}},
        {"a record for entry 4 of 3",
         pakRecord(1, 0, "A") + pakRecord(1, 4, "D"),
         true,
         {line("A")}},
        {"a record cut off after its first", pakRecord(1, 0, "A") + "\xFE", true, {line("A")}},
        {"a second comment for the archive",
         pakRecord(1, 0, "A") + pakRecord(1, 0, "B") + std::string("\xFE\x00", 2),
         false,
         {line("A")}},
    };
    // The rows set the rules for the records: running out of data right after a record is a good
    // end, FE 00 is one too, but a lone FE or a number above the 3 members is an error. Of two
    // comments for the archive the first one stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileRec& pak = readBytes(pakWithComments(c.records), "NOTES.PAK");
        EXPECT_EQ(error, c.error ? "Error reading NOTES.PAK" : "");
        // The members were read before the records, so a bad record costs none of them.
        EXPECT_EQ(members(pak).size(), 3u);
        // Comments read before the error are kept as well: the archive still has its line A.
        EXPECT_EQ(descriptionLines(pak), c.archiveLines);
    }
}

TEST_F(FormatsTest, ArcHeaderPointingBeyondTheEndGivesAnErrorAfterTheMembersBefore) {
    std::string bytes = arcArchive({{"ONE.TXT", "1", 1}, {"TWO.TXT", "22", 2}});
    // The second header claims more data than there is.
    std::size_t second = 29 + 1;
    // An ARC header has 29 bytes and the first member one byte of data, so the second header
    // begins at 30. Its packed size follows the marker (1), the method (1) and the name (13),
    // which is byte 15 of the header.
    bytes.replace(second + 15, 4, le32(5000));
    FileRec& arc = readBytes(bytes, "LONG.ARC");
    EXPECT_EQ(error, "Error reading LONG.ARC");
    // The member whose data runs past the end is listed too, since its header could be read whole.
    EXPECT_EQ(names(arc), (std::vector<std::string>{"ONE.TXT     ", "TWO.TXT     "}));
    EXPECT_EQ(members(arc)[0]->size, 1);
}

// ZOO

TEST_F(FormatsTest, ZooListsLiveEntriesInUpperCaseAndNeverTheLastEntry) {
    // The entry gone.txt has a third value of 1, which marks it as deleted, and must not be
    // listed. The entry that closes the chain must not appear as a member either.
    FileRec& zoo =
        readBytes(zooArchive({{"readme.doc", 100}, {"gone.txt", 5, 1}, {"prog.c", 7}}), "T.ZOO");
    EXPECT_EQ(error, "");
    // Small letters in the archive become capitals, and the order is by name. README.DOC is
    // therefore member 1, though it was the first entry.
    EXPECT_EQ(names(zoo), (std::vector<std::string>{"PROG.C      ", "README.DOC  "}));
    EXPECT_EQ(members(zoo)[1]->size, 100);
    EXPECT_EQ(members(zoo)[1]->memberKind, ZooMember);
    EXPECT_EQ(describeDateTime(members(zoo)[1]->dateTime), "1989-05-07 14:03:10");
}

TEST_F(FormatsTest, ZooCommentsWithDescriptionsOn) {
    options.readArchiveDescriptions = true;
    // One comment belongs to the archive and one to a.txt, so the test also shows that they are
    // not mixed up. An entry without a comment must keep a null description, not an empty one.
    FileRec& zoo =
        readBytes(zooArchive({{"a.txt", 1, 0, "About A"}, {"b.txt", 2}}, "Archive text"), "C.ZOO");
    EXPECT_EQ(error, "");
    EXPECT_EQ(descriptionLines(zoo), std::vector<std::string>{line("Archive text")});
    ASSERT_EQ(members(zoo).size(), 2u);
    EXPECT_EQ(descriptionLines(*members(zoo)[0]), std::vector<std::string>{line("About A")});
    EXPECT_EQ(members(zoo)[1]->description, nullptr);
}

TEST_F(FormatsTest, ZooChainsThatEndWellAndBadly) {
    std::vector<ZooEntry> entries = {{"a.txt", 1}, {"b.txt", 2}};
    std::string good = zooArchive(entries);
    // Offset of the second entry's field that holds the offset of the next entry. The field lies 6
    // bytes into its entry, so secondNext - 6 is the start of the entry itself.
    std::size_t secondNext = zooNextField(entries, "", 1);
    // The row with index 3 is completed after the table, so a row put in before it shifts that
    // index. In the table it just has 60 bytes of z behind a good archive.
    struct {
        std::string what;
        std::string bytes;
        bool error;
        std::size_t members;
    } cases[] = {
        {"no tag at offset 20", "Just some text that is long enough for a header of a zoo archive.",
         true, 0},
        {"a chain into bytes without the tag",
         good.substr(0, secondNext) + le32(20) + good.substr(secondNext + 4), true, 2},
        {"a chain beyond the end",
         good.substr(0, secondNext) + le32(90000) + good.substr(secondNext + 4), true, 2},
        {"a chain to bytes that are no entry", good + std::string(60, 'z'), false, 2},
        {"a chain pointing back at itself",
         good.substr(0, secondNext) + le32(static_cast<std::uint32_t>(secondNext - 6)) +
             good.substr(secondNext + 4),
         true, 2},
    };
    // The next entry after the last listed one points into trailing bytes without the tag.
    cases[3].bytes.replace(secondNext, 4, le32(static_cast<std::uint32_t>(good.size())));
    // A next offset that leads back, to byte 20 or to the entry itself, is an error and so is one
    // past the end; this keeps a looped chain from running on. One that leads forward to bytes
    // without the tag ends the list silently. The two entries read before stay in each of these
    // cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileRec& zoo = readBytes(c.bytes, "T.ZOO");
        EXPECT_EQ(error, c.error ? "Error reading T.ZOO" : "");
        EXPECT_EQ(members(zoo).size(), c.members);
    }
}

// LBR

std::string lbrDirectory(unsigned sectors, const std::vector<std::string>& entries) {
    // The first entry describes the directory itself: its name is blank and its length is the
    // number of sectors the directory fills.
    std::string bytes = lbrEntry(0, "", "", sectors);
    for (const std::string& e : entries)
        bytes += e;
    // Fills the rest with unused entries marked FF. A sector has 128 bytes and an entry 32, so one
    // sector holds 4 entries, of which 3 are left for members. The loop adds nothing if the
    // entries already fill the sectors.
    while (bytes.size() < sectors * 128)
        bytes += lbrEntry(0xFF, "", "", 0);
    return bytes;
}

TEST_F(FormatsTest, LbrNamesSizesAndSkippedEntries) {
    // Lengths are counted in sectors of 128 bytes: 300 gives 38400 and 2 gives 256. The 300 also
    // needs both bytes of the length field. The entry marked FE is deleted and left out, and a
    // name without an extension keeps its dot.
    FileRec& lbr =
        readBytes(lbrDirectory(1, {lbrEntry(0, "PROGRAMS", "C", 300),
                                   lbrEntry(0xFE, "GONE", "TXT", 1), lbrEntry(0, "README", "", 2)}),
                  "LIB.LBR");
    EXPECT_EQ(error, "");
    EXPECT_EQ(names(lbr), (std::vector<std::string>{"PROGRAMS.C  ", "README.     "}));
    EXPECT_EQ(members(lbr)[0]->size, 38400);
    EXPECT_EQ(members(lbr)[0]->memberKind, LbrMember);
    EXPECT_EQ(members(lbr)[1]->size, 256);
}

TEST_F(FormatsTest, LbrDirectoriesOfOneAndFourSectors) {
    std::vector<std::string> entries;
    // Numbers from 10 to 29 have two digits throughout, so name order is the order of creation.
    for (int i = 0; i < 20; ++i)
        entries.push_back(lbrEntry(0, std::string("F").append(std::to_string(10 + i)), "DAT", 1));
    // Three entries and the directory's own entry fill one sector of four.
    std::vector<std::string> three(entries.begin(), entries.begin() + 3);
    EXPECT_EQ(members(readBytes(lbrDirectory(1, three), "ONE.LBR")).size(), 3u);
    // Four sectors hold 16 entries; without the directory's own there is room for 15.
    std::vector<std::string> fifteen(entries.begin(), entries.begin() + 15);
    std::string four = lbrDirectory(4, fifteen);
    // Entries after the directory's last sector are not read.
    four += entries[15];
    // A sixteenth member would mean that the reader went on past the directory into the entry
    // appended to it.
    EXPECT_EQ(members(readBytes(four, "FOUR.LBR")).size(), 15u);
    EXPECT_EQ(error, "");
}

// Word dates are CP/M day counts (day 1 is 1 January 1978): the earlier one that is not 0
// gives the date, the time word is taken as stored.
TEST_F(FormatsTest, LbrDatesAsTextAndAsDayCounts) {
    // Makes bytes 16 to 31 of an entry: two bytes left 0, the day counts for created and changed,
    // one time word and 8 bytes left 0, which is 16 in all.
    auto days = [](unsigned created, unsigned changed, unsigned time = 0) {
        return std::string(2, '\0') + le16(created) + le16(changed) + le16(time) +
               std::string(8, '\0');
    };
    struct Case {
        std::string bytes16to31;
        std::string dateTime;
    };
    // Day 4301 worked out: the 11 years 1978 to 1988 have 4018 days, so 1 January 1989 is day 4019
    // and day 4301 is the 283rd of that year, 10 October. Day 731 is the first after the 730 days
    // of 1978 and 1979. Days outside the packed range are moved to its nearest end, 1 January 1980
    // or 31 December 2107.
    const std::vector<Case> cases = {
        {"07/04/8912:30:00", "1989-07-04 12:30:00"},
        {days(4301, 4327, 0x7065), "1989-10-10 14:03:10"},
        {days(4327, 4301), "1989-10-10 00:00:00"},
        {days(0, 4327), "1989-11-05 00:00:00"},
        {days(4977, 0, 0xA720), "1991-08-17 20:57:00"},
        {days(1, 1), "1980-01-01 00:00:00"},     // 1978: before the packed dates
        {days(731, 731), "1980-01-01 00:00:00"}, // the first day they hold
        {days(790, 790), "1980-02-29 00:00:00"},
        {days(65535, 65535), "2107-12-31 00:00:00"},
    };
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < cases.size(); ++i)
        entries.push_back(
            lbrEntry(0, "F" + std::to_string(10 + i), "TXT", 1, cases[i].bytes16to31));
    FileRec& lbr = readBytes(lbrDirectory(4, entries), "DATES.LBR");
    // Asserted, because the loop below uses the index for both lists. The names F10 to F18 keep
    // the members in the order of the cases.
    ASSERT_EQ(members(lbr).size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(describeDateTime(members(lbr)[i]->dateTime), cases[i].dateTime) << i;
    // With both day counts 0 there is no date, but the time word is still taken over.
    FileRec& undated =
        readBytes(lbrDirectory(1, {lbrEntry(0, "D", "TXT", 1, days(0, 0, 0x7065))}), "D.LBR");
    ASSERT_EQ(members(undated).size(), 1u);
    // The packed value holds the date in its upper 16 bits and the time in the lower ones, so with
    // date word 0 the time word is the whole value.
    EXPECT_EQ(members(undated)[0]->dateTime.value, 0x7065u) << "no day: date word 0";
}

TEST_F(FormatsTest, LbrDirectoryShorterThanItsFirstEntryPromises) {
    std::string bytes =
        lbrDirectory(2, {lbrEntry(0, "ONE", "TXT", 1), lbrEntry(0, "TWO", "TXT", 1)});
    // Two sectors, 256 bytes, are promised and 100 are there. These hold three whole entries of 32
    // bytes, the directory's own, ONE and TWO, and 4 bytes of a fourth. What was read whole is
    // listed, then comes the error.
    FileRec& lbr = readBytes(bytes.substr(0, 100), "SHORT.LBR");
    EXPECT_EQ(error, "Error reading SHORT.LBR");
    EXPECT_EQ(names(lbr), (std::vector<std::string>{"ONE.TXT     ", "TWO.TXT     "}));
}

// LZH

// A level 1 header with a directory extended header, counted in the compressed size.
std::string lzhLevel1(const std::string& name, const std::string& directory,
                      const std::string& data) {
    // The type byte 2, the directory name and the size of the next extended header, where 0 ends
    // the chain. For "docs" and its FF separator that is 1 + 5 + 2 = 8 bytes.
    std::string ext =
        directory.empty() ? std::string() : std::string(1, '\x02') + directory + le16(0);
    std::string extSize = directory.empty() ? le16(0) : le16(static_cast<unsigned>(ext.size()));
    // The packed size covers the extended header and the data, 8 + 3 = 11 for "one", while the
    // unpacked size stays 3. A reader that steps by the packed size from the end of the base
    // header thus arrives at the next member.
    std::string base = "-lh0-" + le32(static_cast<std::uint32_t>(data.size() + ext.size())) +
                       le32(static_cast<std::uint32_t>(data.size())) + le16(0x7065) + le16(0x12A7) +
                       std::string{0x20, 1, static_cast<char>(name.size())} + name + le16(0) + "M" +
                       extSize;
    // The size byte counts what follows the first two bytes. The checksum byte is left 0, and the
    // tests expect such headers to be read without an error.
    return std::string{static_cast<char>(base.size()), 0} + base + ext + data;
}

// A level 2 header: the name in extended header 1, a Unix time.
std::string lzhLevel2(const std::string& name, const std::string& directory, std::uint32_t unixTime,
                      const std::string& data) {
    // Each extended header has its size in front, counting the 2 size bytes, the type byte and the
    // text: "a.txt" gives 8. This is the same row of bytes as one where a header ends with the
    // size of the next.
    std::string exts;
    if (!name.empty())
        exts += le16(static_cast<unsigned>(3 + name.size())) + "\x01" + name;
    if (!directory.empty())
        exts += le16(static_cast<unsigned>(3 + directory.size())) + "\x02" + directory;
    // A size of 0 ends the chain and is written even when there is no extended header.
    exts += le16(0);
    // The first size field is the last two bytes of the fixed part.
    std::string fixed = "-lh0-" + le32(static_cast<std::uint32_t>(data.size())) +
                        le32(static_cast<std::uint32_t>(data.size())) + le32(unixTime) +
                        std::string{0x20, 2} + le16(0) + "U";
    // The size in front is the length of the whole header, known only when it is put together, so
    // 0 holds its place until the next line. Unlike in level 1, the packed size covers the data
    // alone.
    std::string header = le16(0) + fixed + exts;
    header.replace(0, 2, le16(static_cast<unsigned>(header.size())));
    return header + data;
}

// Gives the text expected for a Unix time in the zone of the machine. These tests leave TZ as it
// is, so a fixed text would hold in one zone only.
std::string localDateTime(std::uint32_t unixTime) {
    std::time_t t = unixTime;
    // Copied at once, because localtime returns a pointer to storage that a later call may
    // overwrite.
    std::tm local = *std::localtime(&t);
    char text[80];
    // Packed times hold even seconds, so the second is rounded down in the same way: 11 becomes
    // 10.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec / 2 * 2);
    return text;
}

TEST_F(FormatsTest, LzhLevelsOneAndTwoSteppedByTheirOwnSizes) {
    const std::uint32_t may1989 = 610552990; // 1989-05-07 14:03:10 UTC
    // Two level 1 headers and two of level 2 in one archive, so each must be stepped over by the
    // rule of its own level. Of each pair, one has a name and one just a directory. The last byte
    // 0 is the end mark.
    std::string bytes = lzhLevel1("first.txt", "docs\xFF", "one") + lzhLevel1("", "docs\xFF", "") +
                        lzhLevel2("Second.Text.File", "src\xFF", may1989, "two!") +
                        lzhLevel2("",
                                  "src\xFF"
                                  "deep\xFF",
                                  may1989, "") +
                        std::string(1, '\0');
    FileRec& lzh = readBytes(bytes, "LEVELS.LZH");
    EXPECT_EQ(error, "");
    // A member with a name is listed without its directory; one without a name shows the
    // directory, with each FF as a backslash. "Second.Text.File" is cut at 12 characters and comes
    // first, since capitals sort before small letters.
    EXPECT_EQ(names(lzh), (std::vector<std::string>{"Second.Text.", "docs\\       ", "first.txt   ",
                                                    "src\\deep\\   "}));
    ASSERT_EQ(members(lzh).size(), 4u);
    EXPECT_EQ(members(lzh)[0]->size, 4);
    EXPECT_EQ(describeDateTime(members(lzh)[0]->dateTime), localDateTime(may1989));
    // The size is the unpacked 3, not the 11 that the packed size field holds together with the
    // extended header.
    EXPECT_EQ(members(lzh)[2]->size, 3);
    // Level 1 holds a DOS date and time, which are taken as written, so the text is the same in
    // any zone.
    EXPECT_EQ(describeDateTime(members(lzh)[2]->dateTime), "1989-05-07 14:03:10");
}

// A level 0 header; extension holds what some writers put after the check value.
std::string lzhLevel0(const std::string& name, const std::string& data,
                      const std::string& extension = std::string()) {
    // The extension is part of the base and therefore counted in the size byte. A reader that
    // steps over the known fields and ignores that byte would land inside the extension.
    std::string base = "-lh0-" + le32(static_cast<std::uint32_t>(data.size())) +
                       le32(static_cast<std::uint32_t>(data.size())) + le16(0x7065) + le16(0x12A7) +
                       std::string{0x20, 0, static_cast<char>(name.size())} + name + le16(0) +
                       extension;
    return std::string{static_cast<char>(base.size()), 0} + base + data;
}

TEST_F(FormatsTest, LzhHeadersLongerThanTheirFixedLayout) {
    // LHa for Unix: OS "U", version, Unix time, mode, user and group after the check value.
    std::string unixExtension =
        std::string("U\0", 2) + le32(610552990) + le16(0644) + le16(1000) + le16(1000);
    // The length is chosen for a header of exactly 256 bytes: 24 of the fixed part with its size,
    // 3 + 227 for the name and 2 for the closing size. The name's length must not change without
    // the others.
    std::string longName(227, 'n');
    longName.replace(0, 4, "Long");
    std::string header256 = lzhLevel2(longName, "", 610552990, "two");
    // Makes sure that the header really has 256 bytes, followed by the 3 bytes of data; otherwise
    // the case would silently test nothing special.
    ASSERT_EQ(header256.size(), 256u + 3u);
    ASSERT_EQ(header256[0], '\0'); // the low byte of its size is that of an end mark
    // The long header stands between others, so taking its first byte 0 for the end mark would
    // lose both it and plain.txt.
    std::string bytes = lzhLevel0("", "", unixExtension) +
                        lzhLevel0("unix.txt", "one", unixExtension) + header256 +
                        lzhLevel0("plain.txt", "three") + std::string(1, '\0');
    FileRec& lzh = readBytes(bytes, "LONG.LZH");
    EXPECT_EQ(error, "");
    EXPECT_EQ(names(lzh), (std::vector<std::string>{"            ", "Longnnnnnnnn", "plain.txt   ",
                                                    "unix.txt    "}));
    ASSERT_EQ(members(lzh).size(), 4u);
    EXPECT_EQ(members(lzh)[1]->size, 3);
    EXPECT_EQ(members(lzh)[2]->size, 5);
    EXPECT_EQ(members(lzh)[3]->size, 3);
}

TEST_F(FormatsTest, LzhHeadersThatCannotBeSteppedOver) {
    std::string ok = lzhLevel2("a.txt", "", 610552990, "aa");
    std::string tooSmall = lzhLevel2("b.txt", "", 610552990, "bb");
    // A level 2 header has 26 bytes before its first extended header, so a size of 5 cannot be
    // stepped by.
    tooSmall.replace(0, 2, le16(5));
    std::string runaway = lzhLevel2("c.txt", "", 610552990, "cc");
    // Bytes 24 and 25 hold the size of the first extended header. The whole header has 34 bytes,
    // so 400 leads out of it.
    runaway.replace(24, 2, le16(400)); // an extended header beyond the header
    std::string beyond = lzhLevel1("d.txt", "", "dd");
    // In level 1 the packed size begins at byte 7, after the size, the checksum and the 5
    // characters of the method.
    beyond.replace(7, 4, le32(100000));
    struct {
        std::string what;
        std::string bytes;
        std::size_t members;
    } cases[] = {
        {"a level 2 header smaller than its fixed part", ok + tooSmall + std::string(1, '\0'), 2},
        {"extended headers beyond the header", ok + runaway + std::string(1, '\0'), 2},
        {"a compressed size beyond the end", ok + beyond + std::string(1, '\0'), 2},
        {"no final byte 0", ok + ok, 2},
    };
    // The member with the bad header is still counted in each case, since the error arises on the
    // way to the next one. The last row has two good members of the same name, both kept, and an
    // error because the data stops without the end mark.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileRec& lzh = readBytes(c.bytes, "BAD.LZH");
        EXPECT_EQ(error, "Error reading BAD.LZH");
        EXPECT_EQ(members(lzh).size(), c.members);
    }
}

} // namespace

namespace {

TEST_F(FormatsTest, AnArchiveOfMoreMembersThanTheLimitKeepsTheFirstOnes) {
    std::string bytes;
    // One member more than the limit. Each is a bare header of 29 bytes with a packed size of 0,
    // so the next header follows directly.
    for (int i = 0; i < MaxArchiveMembers + 1; ++i)
        bytes += std::string("\x1A\x02", 2) + std::string("M.TXT\0\0\0\0\0\0\0\0", 13) + le32(0) +
                 le16(0) + le16(0) + le16(0) + le32(1);
    // With the proper end mark in place the archive is well formed, and the error below comes from
    // the limit alone.
    bytes += std::string("\x1A\x00", 2);
    FileRec& arc = readBytes(bytes, "MANY.ARC");
    EXPECT_EQ(error, "Error reading MANY.ARC");
    EXPECT_EQ(members(arc).size(), static_cast<std::size_t>(MaxArchiveMembers));
}

TEST_F(FormatsTest, AnArchiveThatIsNoPlainFileCannotBeOpened) {
    // A named pipe has a ZIP name but no size and no contents to move about in. Opening one for
    // reading normally waits for a writer, so the source has to turn it down without waiting.
    std::string pipe = tempDir() + "/PIPE.ZIP";
    ASSERT_TRUE(runIn(tempDir(), "mkfifo PIPE.ZIP"));
    HostFileSource source;
    EXPECT_FALSE(source.open(pipe));
    // Drive C is laid over the temporary directory, so that the catalogued file at its root is the
    // pipe.
    tp->drives.roots['C'] = tempDir();
    FileRec* file = makeFile("PIPE.ZIP");
    // The key is typed in advance for the message that readArchiveOnDrive shows. An empty key
    // queue afterwards proves that the message came and took it; without the key the test would
    // have nothing to answer with.
    term().type("\r");
    EXPECT_FALSE(readArchiveOnDrive(*file, ScanPosition{'C', "\\"}));
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(file->firstMember, nullptr);
    // The record was made by this test and belongs to no archive list, so it is released here.
    freeFile(file);
}

// Each reader reads the directory and steps over the data: three members of a megabyte cost
// a few hundred bytes of reading.
TEST_F(FormatsTest, EveryReaderStepsOverTheMemberData) {
    // A megabyte is 1048576 bytes, or 8192 sectors of 128, the length given to the LBR entries
    // below.
    const std::string mega(1 << 20, 'd');
    std::vector<ZipEntry> zip = {{"A.DAT", mega}, {"B.DAT", mega}, {"C.DAT", mega}};
    std::vector<ArcEntry> arc = {{"A.DAT", mega, 1 << 20}, {"B.DAT", mega}, {"C.DAT", mega}};
    std::vector<ZooEntry> zoo = {{"a.dat", 1 << 20}, {"b.dat", 1 << 20}, {"c.dat", 1 << 20}};
    // The entries were made with their sizes alone; the data has to be added to match them.
    for (ZooEntry& e : zoo)
        e.data = mega;
    std::string lbr = lbrDirectory(1, {lbrEntry(0, "A", "DAT", 8192), lbrEntry(0, "B", "DAT", 8192),
                                       lbrEntry(0, "C", "DAT", 8192)}) +
                      mega + mega + mega;
    struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"BIG.ZIP", zipArchive(zip)},
        {"BIG.ARC", arcArchive(arc)},
        {"BIG.PAK", arcArchive(arc) + pakRecord(1, 0, "The archive") + std::string("\xFE\x00", 2)},
        {"BIG.ZOO", zooArchive(zoo)},
        {"BIG.LZH", lzhLevel0("a.dat", mega) + lzhLevel1("b.dat", "dir\xFF", mega) +
                        lzhLevel2("c.dat", "dir\xFF", 610552990, mega) + std::string(1, '\0')},
        {"BIG.LBR", lbr},
    };
    // Switched on so that the reading of comments is measured too: the PAK record lies behind all
    // the member data and must be reached by stepping, not by reading.
    options.readArchiveDescriptions = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileRec& archive = readBytes(c.bytes, c.name);
        // Taken right after the reading, as the counter belongs to the last archive read.
        std::int64_t read = bytesRead;
        EXPECT_EQ(error, "");
        EXPECT_EQ(members(archive).size(), 3u);
        // The limit is far below the size of one member, so a reader that went through even one of
        // them would fail.
        EXPECT_LT(read, 1024) << read << " bytes read of " << c.bytes.size();
    }
}

} // namespace

} // namespace velkor
