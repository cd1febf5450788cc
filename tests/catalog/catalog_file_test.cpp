// The records of the catalogue file: the exact bytes written, and what reading makes of
// complete, cut and disordered files.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>

#include "base/text.h"
#include "catalog/catalog_file_records.h"
#include "catalog/catalog_file_support.h"
#include "catalog/catalog_file_volumes.h"
#include "platform/files/whole_file.h"
#include "support/sample_files.h"

namespace velkor {

namespace catfile {
namespace {

// Checks the catalogue file format by passing bytes through the global catalogue and back. The
// loaded method replaces the catalogue with what the bytes give, saved writes it out and returns
// the file, and dumpCatalog shows the records in between; most tests compare two of these three
// forms. The samples come from everyRecordKind, a file already in the writer's own form, so that
// reading and saving it changes no byte. A derived fixture further down adds readCatalogFile,
// which first decides whether the catalogue in memory may go.
class CatalogRecordsTest : public CatalogFileTest {
  protected:
    // The catalogue as writeCatalogRecords writes it.
    std::string saved() {
        std::string file = path("out.cat");
        // Truncated on opening because one test saves many times to this name, and a shorter
        // catalogue would otherwise keep the tail of a longer one.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(writeCatalogRecords(fd));
        ::close(fd);
        return fileBytes(file);
    }
    // The catalogue emptied and filled from the bytes by readCatalogRecords.
    void loaded(std::string_view bytes) {
        emptyCatalog();
        std::string file = path("in.cat");
        writeFile(file, bytes);
        int fd = openFileForReading(file);
        // A failed ASSERT leaves only this method, not the test that called it, which then goes on
        // with an empty catalogue.
        ASSERT_GE(fd, 0);
        // Success is expected for cut and damaged bytes too: the tests below pass both, and
        // readCatalogRecords has to keep what it can of them.
        EXPECT_TRUE(readCatalogRecords(fd));
        ::close(fd);
    }
};

const PackedDateTime someTime = packDateTime({1991, 8, 25, 20, 57, 8});

TEST_F(CatalogRecordsTest, OneVolumeWithOneFileIsWrittenByteForByte) {
    createVolume("WORK");
    VolumeRec* v = catalog.currentVolume;
    v->usedBytes = 1234;
    v->freeBytes = 5678;
    v->lastUpdated = someTime;
    setSubdirPath("\\");
    addFile(catalog.currentSubdir, "A.TXT", 5)->dateTime = someTime;

    // A volume is its tag 0x56, a length byte, the name and three numbers: used, free, date. A
    // file puts its date before its size. "A.TXT" stands apart from "\x05" because a hex escape
    // takes every hex digit that follows, so "\x05A" would be the single byte 0x5A. The size is
    // given with its length of 4, since a plain literal would end at the first zero byte.
    std::string expected = "\x56\x04WORK" + int32(1234) + int32(5678) + int32(someTime.value) +
                           "\x53\x01\x5C" + "\x46\x05" + "A.TXT" + int32(someTime.value) +
                           std::string("\x05\x00\x00\x00", 4);
    EXPECT_EQ(saved(), expected);
}

// A file holding every kind of record, as saveCatalog writes one: descriptions of whole
// lines or of 255 characters, keywords of 10 characters each.
std::vector<std::string> everyRecordKind() {
    std::string longDescription;
    for (int i = 0; i < 255; ++i)
        longDescription += static_cast<char>('A' + i % 26);
    std::string manyKeywords;
    for (int i = 0; i < 25; ++i)
        manyKeywords += padded<10>("KEY" + std::to_string(i)).str();
    std::string path40 = "\\PROJECTS\\VELKOR\\SOURCE\\CATALOG\\FILES\\";
    // The path so far has 38 characters, so 40 - 38 - 1 = 1 "X" and the closing backslash bring it
    // to exactly 40.
    path40 += std::string(40 - path40.size() - 1, 'X') + "\\";
    std::uint32_t t = someTime.value;
    // The order matters: a description, keyword or member record belongs to the record before it,
    // so moving one line changes its owner. The members given with -1 are read with the kind of
    // the member before them, here ZipMember. The sizes 2147483647 are the largest a signed 32-bit
    // number holds.
    return {
        volumeRecord("MY DISK", 1000, 2147483647, t),
        descRecord(longDescription),
        keywordRecord(manyKeywords),
        subdirRecord("\\"),
        fileRecord("README.TXT", 2147483647, t),
        subdirRecord(path40),
        descRecord(std::string(40, 'p')),
        keywordRecord("ARCHIVES  "),
        fileRecord("ARCH.ZIP", 12345, t),
        descRecord(std::string(40, 'z') + std::string(40, 'y')),
        keywordRecord("ZIP       SOURCES   "),
        memberRecord(ZipMember, "M1.TXT", 10, t),
        descRecord("first member, with a line of forty chars"),
        keywordRecord("MEMBER    "),
        memberRecord(-1, "M2.TXT", 20, t + 1),
        memberRecord(-1, "NODOT", 0, 0),
        fileRecord("PLAIN", 7, t),
        volumeRecord("WORK", 1, 2, 3),
        subdirRecord("\\"),
        subdirRecord("\\DOS\\"),
        fileRecord("COMMAND.COM", 47845, t),
    };
}

TEST_F(CatalogRecordsTest, AFileWithEveryRecordKindReadsAndSavesAgainToTheSameBytes) {
    std::string file = joined(everyRecordKind());
    loaded(file);

    ASSERT_EQ(catalog.volumeTable.count(), 2);
    // The volume table counts from 1, so with two volumes the valid indexes are 1 and 2.
    VolumeRec* disk = catalog.volumeTable[1];
    // Names come back padded with blanks to the width of their field: 7 characters and 4 blanks
    // make the 11 of a volume name.
    EXPECT_EQ(disk->name.str(), "MY DISK    ");
    EXPECT_EQ(disk->usedBytes, 1000);
    EXPECT_EQ(disk->freeBytes, 2147483647);
    EXPECT_EQ(disk->lastUpdated, someTime);
    int lines = 0;
    const DescLine* last = nullptr;
    for (const DescLine* d = disk->description; d; d = d->next, ++lines)
        last = d;
    // 255 characters split into lines of 40 give six full lines and a seventh with the remaining
    // 15.
    EXPECT_EQ(lines, 7);
    ASSERT_NE(last, nullptr);
    std::string lastLine;
    // The seventh line starts at character 6 * 40 = 240, and the reader fills its 15 characters up
    // to 40 with 25 blanks.
    for (int i = 240; i < 255; ++i)
        lastLine += static_cast<char>('A' + i % 26);
    EXPECT_EQ(last->text.str(), lastLine + std::string(25, ' '));
    int keywords = 0;
    for (const KeywordRec* k = disk->keywords; k; k = k->next, ++keywords)
        EXPECT_EQ(k->text.size(), 10u);
    EXPECT_EQ(keywords, 25);

    SubdirRec* deep = disk->firstSubdir->next;
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(fullPath(*deep).size(), 40u);
    FileRec* zip = deep->firstFile;
    EXPECT_EQ(zip->name.str(), "ARCH.ZIP    ");
    EXPECT_EQ(zip->memberKind, NotMember);
    int members = 0;
    for (const FileRec* m = zip->firstMember; m; m = m->next, ++members) {
        EXPECT_EQ(m->memberKind, ZipMember);
        EXPECT_EQ(m->firstMember, nullptr);
    }
    EXPECT_EQ(members, 3);
    EXPECT_EQ(dumpCatalog().find("!state"), std::string::npos) << "every state Unchanged";

    // The cursors stay on the last records read.
    EXPECT_EQ(catalog.currentVolume, catalog.volumeTable[2]);
    EXPECT_EQ(fullPath(*catalog.currentSubdir), "\\DOS\\");
    EXPECT_EQ(catalog.currentFile->name.str(), "COMMAND.COM ");
    // The member cursor still points into the first volume: neither the later files without
    // members nor the second volume clear it.
    EXPECT_EQ(catalog.currentMember->name.str(), "NODOT       ");

    EXPECT_EQ(saved(), file);
}

// The reader and the writer leave the screen alone: they tell the caller each volume and
// each path, in the order of the file.
TEST_F(CatalogRecordsTest, ProgressReportsEveryVolumeAndPathAndNothingIsDrawn) {
    std::string file = path("every.cat");
    writeFile(file, joined(everyRecordKind()));
    // Reads all 25 rows of the screen as text, so that anything drawn while reading or writing
    // shows up as a difference.
    auto screen = [] {
        std::string rows;
        for (int row = 1; row <= 25; ++row)
            rows += screenRow(row) + "\n";
        return rows;
    };
    std::string before = screen();
    std::vector<std::string> reported;
    CatalogFileProgress progress{
        [&](std::string_view name) { reported.push_back("V:" + std::string(name)); },
        [&](std::string_view p) { reported.push_back("S:" + std::string(p)); },
    };
    // Volume names are reported padded to 11 characters, paths as they are. The root appears once
    // for each volume that holds it.
    const std::vector<std::string> expected = {
        "V:MY DISK    ", "S:\\", "S:\\PROJECTS\\VELKOR\\SOURCE\\CATALOG\\FILES\\X\\",
        "V:WORK       ", "S:\\", "S:\\DOS\\",
    };

    emptyCatalog();
    int in = openFileForReading(file);
    ASSERT_GE(in, 0);
    EXPECT_TRUE(readCatalogRecords(in, progress));
    ::close(in);
    EXPECT_EQ(reported, expected);

    reported.clear();
    int out = ::open(path("out.cat").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    EXPECT_TRUE(writeCatalogRecords(out, progress));
    ::close(out);
    // The writer must report exactly what the reader reported, which is why the list is cleared in
    // between and compared with the same expected value.
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(fileBytes(path("out.cat")), fileBytes(file));
    EXPECT_EQ(screen(), before);
}

// The catalogue read from a cut file, written out again.
TEST_F(CatalogRecordsTest, AFileCutAtAnyByteKeepsEveryRecordBeforeTheCut) {
    std::vector<std::string> records = everyRecordKind();
    std::string file = joined(records);
    // For each cut: what a reader must keep, written out again.
    std::string complete;
    // Starts as true because there is no volume yet: a cut at 0 must give an empty file and not a
    // lone root subdirectory.
    bool volumeHasSubdir = true;
    std::size_t next = 0;
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        // Moves every record that now ends at or before the cut into complete, which carries over
        // from one cut to the next. The first record has 1 + 1 + 7 + 12 = 21 bytes, so a cut at 20
        // keeps nothing and a cut at 21 keeps the volume.
        while (next < records.size() && complete.size() + records[next].size() <= cut) {
            complete += records[next];
            if (records[next][0] == 'V')
                volumeHasSubdir = false;
            if (records[next][0] == 'S')
                volumeHasSubdir = true;
            ++next;
        }
        // A volume cut off before its first subdirectory is given the root by the reader, so the
        // saved file has one S record that the cut file did not have.
        std::string expected = complete + (volumeHasSubdir ? "" : "S\x01\\");
        loaded(file.substr(0, cut));
        ASSERT_EQ(saved(), expected) << "cut after " << cut << " bytes";
        emptyCatalog();
        // Counts the records still allocated after emptying; a half-read record that was dropped
        // but not freed would leave the count above 0.
        ASSERT_EQ(liveRecordCount(), 0u) << "a dropped record stayed allocated at " << cut;
    }
}

// A file several buffers long, handed over a few bytes at a time as a pipe may: records cut
// by the end of what was read so far, at every offset, are still read whole.
TEST_F(CatalogRecordsTest, RecordsAcrossShortReadsAndBufferEndsAreReadWhole) {
    std::string file;
    while (file.size() < 3 * 65536 + 17)
        file += joined(everyRecordKind());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The writing needs its own thread: the file is larger than a pipe usually holds, so a write
    // from this thread would wait for a reader that has not started. Closing the write end
    // afterwards is what lets the reader see the end of the file.
    std::thread writer([&] {
        std::size_t step = 1;
        // The pieces grow from 1 to 13 bytes and start again at 1, which makes 91 bytes a round,
        // so their ends keep shifting against the ends of the records.
        for (std::size_t at = 0; at < file.size(); at += step, step = step % 13 + 1)
            if (!writeAll(fds[1], std::string_view(file).substr(at, step)))
                break;
        ::close(fds[1]);
    });
    emptyCatalog();
    EXPECT_TRUE(readCatalogRecords(fds[0]));
    // Joined before the read end is closed, since writing to a pipe that nobody can read raises
    // SIGPIPE.
    writer.join();
    ::close(fds[0]);
    // The file repeats the volumes MY DISK and WORK many times. Equal bytes show that
    // readCatalogRecords neither merges volumes of the same name nor sorts them.
    EXPECT_EQ(saved(), file);
}

// Damage of every sort: bytes changed, tags put in or taken out, pieces cut out or
// repeated. Whatever is read keeps a subdirectory on every volume, frees all it made, and
// is saved as a file that reads back to the same bytes.
TEST_F(CatalogRecordsTest, DamagedFilesReadIntoACatalogueThatSavesStably) {
    const std::string file = joined(everyRecordKind());
    const std::string tags = "VSFADT";
    // A fixed seed gives the same sequence of numbers on every run, so the round named in a
    // failure can be found again.
    std::mt19937 rng(2024);
    for (int round = 0; round < 1000; ++round) {
        std::string bytes = file;
        // Each round does one to six damages. It stops early when nothing is left, because rng() %
        // 0 would be undefined.
        for (int n = 1 + static_cast<int>(rng() % 6); n > 0 && !bytes.empty(); --n) {
            const std::size_t at = rng() % bytes.size();
            switch (rng() % 5) {
            case 0:
                bytes[at] = static_cast<char>(rng());
                break;
            case 1:
                bytes[at] = tags[rng() % tags.size()];
                break;
            case 2:
                bytes.insert(at, 1, tags[rng() % tags.size()]);
                break;
            case 3:
                // Takes out 1 to 12 bytes; near the end erase stops at the last byte, so the count
                // needs no check.
                bytes.erase(at, 1 + rng() % 12);
                break;
            default:
                // Copies a piece of up to 39 bytes from anywhere to the chosen place, which can
                // repeat whole records or start in the middle of one.
                bytes.insert(at, bytes.substr(rng() % bytes.size(), rng() % 40));
                break;
            }
        }
        loaded(bytes);
        for (const VolumeRec* v : catalog.volumeTable)
            ASSERT_NE(v->firstSubdir, nullptr) << "round " << round;
        // The first save need not equal the damaged bytes, as skipped records are gone and missing
        // roots are added. Only from this save on must the bytes stay the same.
        const std::string once = saved();
        loaded(once);
        ASSERT_EQ(saved(), once) << "round " << round;
        emptyCatalog();
        ASSERT_EQ(liveRecordCount(), 0u) << "round " << round;
    }
}

TEST_F(CatalogRecordsTest, RecordsOutOfOrderOrUnknownAreSkipped) {
    // The name is padded to 11 characters, so ten blanks follow the A.
    const std::string a = "V:A          ";
    // A record without a valid owner is dropped together with the description that follows it;
    // that text must not fall to the last valid record instead. A new subdirectory also ends the
    // file before it, so a member after it has no owner. Member kinds 7 and 11 are kept, while 0,
    // 12 and 77 come out as 1, and a member given with -1 follows the kind already settled for the
    // one before it.
    struct Case {
        const char* what;
        std::string bytes;
        // Written in the form of dumpCatalog, with the padding included: 11 characters for a
        // volume, 12 for a file, 10 for a keyword and 40 for a description line. Longer texts are
        // cut, a volume name of 14 characters to 11 and a path of 80 to 67. An empty description
        // record still gives one line of 40 blanks.
        std::string expected;
    } cases[] = {
        {"an empty file", "", ""},
        {"D and T before any V",
         descRecord("lost") + keywordRecord("LOST      ") + volumeRecord("A") + subdirRecord("\\"),
         a + "|S:\\"},
        {"S before any V", subdirRecord("\\X\\") + volumeRecord("A") + subdirRecord("\\"),
         a + "|S:\\"},
        {"F before the volume's first S",
         volumeRecord("A") + fileRecord("X.TXT", 1) + descRecord("lost") + subdirRecord("\\") +
             fileRecord("Y.TXT", 2),
         a + "|S:\\|F:Y.TXT       =2"},
        {"A before any F, with its D",
         volumeRecord("A") + subdirRecord("\\") + memberRecord(ArcMember, "M", 1) +
             descRecord("lost") + fileRecord("Z", 3),
         a + "|S:\\|F:Z           =3"},
        {"A after a new S belongs to no file",
         volumeRecord("A") + subdirRecord("\\") + fileRecord("Z.ARC", 3) + subdirRecord("\\B\\") +
             memberRecord(ArcMember, "M", 1),
         a + "|S:\\|F:Z.ARC       =3|S:\\B\\"},
        {"bytes that are no tag",
         std::string("\0X\xff", 3) + volumeRecord("A") + "v?" + subdirRecord("\\") + "\x01" +
             fileRecord("Z", 3),
         a + "|S:\\|F:Z           =3"},
        {"an S with an empty path keeps its files",
         volumeRecord("A") + subdirRecord("\\") + subdirRecord("") + fileRecord("X", 1) +
             subdirRecord("\\B\\"),
         a + "|S:\\|S:|F:X           =1|S:\\B\\"},
        {"a volume without S gets the root",
         volumeRecord("A") + descRecord("") + volumeRecord("B") + subdirRecord("\\B\\") +
             volumeRecord("C"),
         a + "|D:" + std::string(40, ' ') + "|S:\\|V:B          |S:\\B\\|V:C          |S:\\"},
        {"an unknown member kind becomes ARC",
         volumeRecord("A") + subdirRecord("\\") + fileRecord("X.ARC", 9) +
             memberRecord(0, "M1", 1) + memberRecord(-1, "M2", 2) + fileRecord("Y.ARC", 9) +
             memberRecord(77, "M3", 3),
         a + "|S:\\|F:X.ARC       =9|A1:M1          =1|A1:M2          =2|F:Y.ARC       =9" +
             "|A1:M3          =3"},
        {"the kinds of today's archives are kept, one beyond them becomes ARC",
         volumeRecord("A") + subdirRecord("\\") + fileRecord("X7", 9) + memberRecord(7, "M7", 7) +
             fileRecord("X11", 9) + memberRecord(11, "M11", 11) + fileRecord("X12", 9) +
             memberRecord(12, "M12", 12),
         a + "|S:\\|F:X7          =9|A7:M7          =7|F:X11         =9" +
             "|A11:M11         =11|F:X12         =9|A1:M12         =12"},
        {"a repeated D replaces, a repeated T goes on",
         volumeRecord("A") + descRecord("one") + descRecord("two") + keywordRecord("ONE") +
             keywordRecord("TWO       THREE") + subdirRecord("\\"),
         a + "|D:two" + std::string(37, ' ') + "|T:ONE       ,TWO       ,THREE     |S:\\"},
        {"texts longer than their fields are cut",
         volumeRecord("ABCDEFGHIJKLMN") + subdirRecord(std::string(80, 'p')) +
             fileRecord("ABCDEFGHIJKLMNOP", 4),
         "V:ABCDEFGHIJK|S:" + std::string(67, 'p') + "|F:ABCDEFGHIJKL=4"},
    };
    for (const Case& c : cases) {
        loaded(c.bytes);
        EXPECT_EQ(dumpCatalog(), c.expected) << c.what;
    }
}

TEST_F(CatalogRecordsTest, KeywordsAreWrittenWholeAtMostTwentyFiveToARecord) {
    createVolume("K");
    setSubdirPath("\\");
    // Points at the place where the next record is to be hooked in, first the head of the chain
    // and then each next field, so the keywords keep their order without a special case for the
    // first.
    KeywordRec** link = &catalog.currentVolume->keywords;
    std::string expected;
    for (int i = 0; i < 26; ++i) {
        KeywordRec* k = newKeywordRec();
        k->text = std::string("W") += std::to_string(i); // not padded: the writer pads it
        *link = k;
        link = &k->next;
        expected += padded<10>(k->text.view()).str();
    }
    std::string bytes = saved();
    // 25 keywords of 10 characters fill 250, so the first record holds W0 to W24 and the second
    // only W25.
    std::string first = keywordRecord(expected.substr(0, 250));
    std::string second = keywordRecord(expected.substr(250));
    EXPECT_NE(bytes.find(first + second), std::string::npos);

    // Read back, the second record must continue the chain of the first, giving 26 keywords in one
    // list.
    loaded(bytes);
    int count = 0;
    // Keyword number count starts at character count * 10 of the joined text; W12, for example,
    // stands at 120.
    for (const KeywordRec* k = catalog.volumeTable[1]->keywords; k; k = k->next, ++count)
        EXPECT_EQ(k->text.str(), expected.substr(static_cast<std::size_t>(count) * 10, 10));
    EXPECT_EQ(count, 26);
}

TEST_F(CatalogRecordsTest, DescriptionLinesAreJoinedAtFortyAndCutAt255) {
    struct Case {
        std::vector<std::string> lines;
        // Each line but the last is filled to 40, so "first" and "second" give 40 + 6 = 46
        // characters. Seven full lines would be 280 and are cut at 255. A last line of blanks only
        // is written as one blank, because with nothing written a reader would find one line
        // fewer.
        std::string written;
    } cases[] = {
        {{"short"}, "short"},
        {{"first", "second"}, "first" + std::string(35, ' ') + "second"},
        {std::vector<std::string>(7, std::string(40, 'd')), std::string(255, 'd')},
        // A last line padded as a reader pads it is written without the padding, so that
        // a read catalogue saves to the same size; blanks inside it and before it stay.
        {{"padded" + std::string(34, ' ')}, "padded"},
        {{"first", "a  b" + std::string(36, ' ')}, "first" + std::string(35, ' ') + "a  b"},
        {{"first", std::string(40, ' ')}, "first" + std::string(35, ' ') + " "},
    };
    for (const Case& c : cases) {
        emptyCatalog();
        createVolume("D");
        setSubdirPath("\\");
        DescLine** link = &catalog.currentVolume->description;
        for (const std::string& text : c.lines) {
            DescLine* d = newDescLine();
            d->text = text;
            *link = d;
            link = &d->next;
        }
        // The date is taken from the volume itself, whereas used and free are expected as 0
        // because nothing here sets them.
        std::string volume = volumeRecord("D", 0, 0, catalog.volumeTable[1]->lastUpdated.value);
        EXPECT_EQ(saved(), volume + descRecord(c.written) + subdirRecord("\\")) << c.written;
    }
}

// Reading a file in place of the catalogue: the catalogue goes only for a file that shows
// that it is a catalogue file, and then the file reads as readCatalogRecords reads it.
class CatalogFileReadTest : public CatalogRecordsTest {
  protected:
    // The catalogue in memory before each read: one volume with a file.
    static void makeOldCatalogue() {
        emptyCatalog();
        createVolume("OLD");
        setSubdirPath("\\");
        appendTo(catalog.currentSubdir->firstFile, makeFile("KEEP.ME", 1, someTime));
    }
    // What readCatalogRecords alone makes of the bytes, in an empty catalogue.
    std::string recordsOf(std::string_view bytes) {
        loaded(bytes);
        std::string dump = dumpCatalog();
        // Left empty so that what these bytes gave cannot be mistaken for the result of the read
        // that follows.
        emptyCatalog();
        return dump;
    }
    CatalogFileRead readFile(std::string_view bytes, bool& replaced) {
        std::string file = path("read.cat");
        writeFile(file, bytes);
        int fd = openFileForReading(file);
        EXPECT_GE(fd, 0);
        replaced = false;
        // The callback is the one place where the old volumes are removed, so replaced tells
        // whether readCatalogFile gave up the old catalogue, whatever verdict it returns.
        CatalogFileRead result = readCatalogFile(fd, {}, [&replaced] {
            replaced = true;
            removeEveryVolume();
        });
        ::close(fd);
        return result;
    }
};

TEST_F(CatalogFileReadTest, AFileThatIsNoCatalogueLeavesTheCatalogueAsItWas) {
    std::string zip = fileBytes(madeSample("archives/zip/normal.zip"));
    // An empty sample would get the verdict Empty and not NotCatalog, so the case would fail for
    // the wrong reason.
    ASSERT_FALSE(zip.empty());
    std::string volume = volumeRecord("A", 1, 2, 3);
    // Several cases begin with a sound volume record and go wrong only after it. The same disorder
    // is merely skipped by readCatalogRecords; here it condemns the whole file, because it comes
    // before the first subdirectory has confirmed the file.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a ZIP archive", zip},
        {"a text", "Hello, this is no catalogue\n"},
        {"a file after the volume", volume + fileRecord("X.TXT", 1) + subdirRecord("\\")},
        {"a second volume after the first", volume + volumeRecord("B") + subdirRecord("\\")},
        {"a member after its description and keywords",
         volume + descRecord("text") + keywordRecord("KEY") + memberRecord(1, "M", 1)},
        {"a byte that is no tag after the volume", volume + "x" + subdirRecord("\\")},
        {"a subdirectory first", subdirRecord("\\") + volume},
    };
    for (const Case& c : cases) {
        makeOldCatalogue();
        const std::string before = dumpCatalog();
        const std::size_t records = liveRecordCount();
        VolumeRec* current = catalog.currentVolume;
        bool replaced = true;
        EXPECT_EQ(readFile(c.bytes, replaced), CatalogFileRead::NotCatalog) << c.what;
        EXPECT_FALSE(replaced) << c.what;
        EXPECT_EQ(dumpCatalog(), before) << c.what;
        // Compared as a pointer: the old volume itself must still be there, not an equal one built
        // again.
        EXPECT_EQ(catalog.currentVolume, current) << c.what;
        EXPECT_EQ(liveRecordCount(), records) << c.what << ": the volume read aside is freed";
    }
}

TEST_F(CatalogFileReadTest, ACatalogueWholeCutShortOrEmptyReplacesTheCatalogue) {
    const std::vector<std::string> records = everyRecordKind();
    const std::string file = joined(records);
    std::set<std::size_t> recordEnds;
    // Adds up the record lengths, so the set holds the position just after each record; the first
    // is 21 and the last is file.size().
    for (std::size_t end = 0; const std::string& record : records)
        recordEnds.insert(end += record.size());
    // Every cut of a catalogue file is still one: the first byte is V and the volume's own
    // description and keywords come before its first subdirectory. A cut inside a record
    // says so, and an empty file says that it is empty.
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        std::string bytes = file.substr(0, cut);
        // Has to come before makeOldCatalogue, since recordsOf uses the same global catalogue and
        // leaves it empty.
        const std::string expected = recordsOf(bytes);
        makeOldCatalogue();
        bool replaced = false;
        // A cut at 21 ends with the first record and counts as Read, while 20 and 22 lie inside a
        // record and count as Truncated.
        const CatalogFileRead status = cut == 0                ? CatalogFileRead::Empty
                                       : recordEnds.count(cut) ? CatalogFileRead::Read
                                                               : CatalogFileRead::Truncated;
        ASSERT_EQ(readFile(bytes, replaced), status) << "cut after " << cut;
        // The old catalogue goes even for an empty file and for a cut inside the very first
        // record.
        EXPECT_TRUE(replaced);
        ASSERT_EQ(dumpCatalog(), expected) << "cut after " << cut;
    }
    // The last pass of the loop used the uncut file, so the cursors and the saved bytes can be
    // checked against all of it.
    EXPECT_EQ(catalog.currentVolume, catalog.volumeTable[2]);
    EXPECT_EQ(fullPath(*catalog.currentSubdir), "\\DOS\\");
    EXPECT_EQ(saved(), file);
}

// The labels of a file on the disk, read without records, are those the reader would give,
// with the reader's verdict on the file.
TEST_F(CatalogFileReadTest, TheVolumeNamesOfAFileAreThoseReadingItGives) {
    const std::string file = joined(everyRecordKind());
    std::vector<std::string> files = {
        "Hello, this is no catalogue\n", volumeRecord("A") + fileRecord("X.TXT", 1),
        volumeRecord("A") + descRecord("d") + "x", subdirRecord("\\") + volumeRecord("A"),
        volumeRecord("A") + subdirRecord("\\") + fileRecord("F") + memberRecord(1, "M") +
            memberRecord(-1, "N") + volumeRecord("B") + memberRecord(2, "O") + subdirRecord("\\")};
    for (std::size_t cut = 0; cut <= file.size(); ++cut)
        files.push_back(file.substr(0, cut));
    for (const std::string& bytes : files) {
        std::string path = this->path("names.cat");
        writeFile(path, bytes);
        int fd = openFileForReading(path);
        // Filled beforehand to show that readCatalogVolumeNames replaces the list and does not add
        // to it, also when the file is refused.
        std::vector<std::string> names = {"left over"};
        const CatalogFileRead scanned = readCatalogVolumeNames(fd, names);
        ::close(fd);
        // Without this a refused file would leave the volumes of the previous pass in the table,
        // and they would be taken for names in this file.
        emptyCatalog();
        bool replaced = false;
        EXPECT_EQ(scanned, readFile(bytes, replaced)) << bytes.size() << " bytes";
        std::vector<std::string> read;
        for (const VolumeRec* v : catalog.volumeTable)
            read.push_back(v->name.str());
        EXPECT_EQ(names, read) << bytes.size() << " bytes";
    }
}

// A file taken in beside the catalogue in memory: its volumes join the ones in memory, a
// label in both being the one in memory; a file that is none leaves memory as it was.
TEST_F(CatalogFileReadTest, AFileAddedToTheCatalogueKeepsTheVolumesInMemory) {
    struct Case {
        const char* what;
        std::string bytes;
        CatalogFileRead status;
        // The first file holds ZED, OLD and ALPHA in that order, yet the table must list them by
        // label. Each label is trimmed and followed by "|".
        std::string labels; // the volumes afterwards, in order
    } cases[] = {
        {"a catalogue",
         volumeRecord("ZED") + subdirRecord("\\") + volumeRecord("OLD") + descRecord("file's") +
             subdirRecord("\\") + volumeRecord("ALPHA") + subdirRecord("\\"),
         CatalogFileRead::Read, "ALPHA|OLD|ZED|"},
        {"no catalogue", "Hello, this is no catalogue\n", CatalogFileRead::NotCatalog, "OLD|"},
        {"a catalogue cut short", volumeRecord("ZED") + subdirRecord("\\") + "F\x05A.T",
         CatalogFileRead::Truncated, "OLD|ZED|"},
    };
    for (const Case& c : cases) {
        makeOldCatalogue();
        // Kept as a pointer because the volume in memory must survive as the same record, with the
        // cursor still on it.
        VolumeRec* old = catalog.volumeTable[1];
        const std::size_t records = liveRecordCount();
        std::string file = path("add.cat");
        writeFile(file, c.bytes);
        int fd = openFileForReading(file);
        EXPECT_EQ(addCatalogFileVolumes(fd), c.status) << c.what;
        ::close(fd);
        std::string labels;
        for (const VolumeRec* v : catalog.volumeTable)
            labels += trimmedRight(v->name.view()) + "|";
        EXPECT_EQ(labels, c.labels) << c.what;
        EXPECT_EQ(catalog.currentVolume, old) << c.what;
        EXPECT_EQ(old->description, nullptr) << c.what << ": the one in memory, not the file's";
        EXPECT_EQ(old->firstSubdir->firstFile->name.str(), "KEEP.ME     ") << c.what;
        // Only a refused file must leave the count unchanged; the other two add volumes of their
        // own.
        if (c.status == CatalogFileRead::NotCatalog) {
            EXPECT_EQ(liveRecordCount(), records) << "nothing of the file is left behind";
        }
    }
}

// The old catalogue is gone before the new one is read: a memory limit that holds one
// catalogue and a little more takes a file of the same size.
TEST_F(CatalogFileReadTest, TheOldAndTheNewCatalogueAreNeverHeldTogether) {
    std::vector<std::string> records = {volumeRecord("BIG"), descRecord("the volume"),
                                        subdirRecord("\\")};
    for (int i = 0; i < 30000; ++i)
        records.push_back(
            fileRecord("F" + std::to_string(i) + ".TXT", static_cast<std::uint32_t>(i)));
    const std::string file = joined(records);
    // Loaded once without a limit, both to learn how much memory this catalogue takes and to have
    // it in place as the old one.
    loaded(file);
    const std::string expected = dumpCatalog();
    const std::size_t held = recordPoolBytes();
    // The spare room below is 262144 bytes. If the catalogue were not far larger than that, the
    // test would pass even with both held at once.
    ASSERT_GT(held, 1000000u);
    setRecordMemoryLimit(held + 256 * 1024);
    bool replaced = false;
    // Starts with a value other than Read, so that a read ended by an exception also fails the
    // check of the result.
    CatalogFileRead result = CatalogFileRead::Unreadable;
    EXPECT_NO_THROW(result = readFile(file, replaced)) << "memory ran out: both were held";
    // Set back before the dump and the checks, so the limit does not outlast the read it is meant
    // for.
    setRecordMemoryLimit(0);
    EXPECT_EQ(result, CatalogFileRead::Read);
    EXPECT_EQ(dumpCatalog(), expected);
}

} // namespace
} // namespace catfile

} // namespace velkor
