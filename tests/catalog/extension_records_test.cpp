// Extension records of the catalogue file: their exact bytes, long names read back, unknown
// and damaged records passed over, and a reader of the six records alone not disturbed.
#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <random>

#include "catalog/catalog_file_records.h"
#include "catalog/catalog_file_support.h"
#include "catalog/extension_records.h"
#include "catalog/long_name_store.h"
#include "platform/files/whole_file.h"

namespace velkor {

namespace catfile {
namespace {

// Writes two lowercase digits for each byte, high half first, so "A" becomes "41". The loop
// variable is unsigned because a negative char would give a negative index into the digits.
std::string hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}
// An extension is the tag x, a kind letter, the payload in hex and a closing full stop: "AB" as a
// long name gives "xn4142.".
std::string longNameRecord(std::string_view name) {
    return "xn" + hex(name) + ".";
}

// Takes the catalogue through real files in both directions, so tests can compare the exact bytes
// written and feed the reader bytes no writer would produce. Loading replaces the whole global
// catalogue, so a test must fetch its records again through the volume table afterwards and not
// use pointers from before.
class ExtensionRecordsTest : public CatalogFileTest {
  protected:
    std::string saved() {
        std::string file = path("out.cat");
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A check that does not stop the test, since gtest's ASSERT macros need a function
        // returning void.
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(writeCatalogRecords(fd));
        ::close(fd);
        return fileBytes(file);
    }
    void loaded(std::string_view bytes) {
        // Emptied first, so that what is found afterwards can only have come from the given bytes.
        emptyCatalog();
        std::string file = path("in.cat");
        writeFile(file, bytes);
        int fd = openFileForReading(file);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(readCatalogRecords(fd));
        ::close(fd);
    }
};

// The catalogue with every long name after its entry, as "~name".
std::string dumpWithLongNames() {
    std::string s;
    for (const VolumeRec* v : catalog.volumeTable)
        for (const SubdirRec* d = v->firstSubdir; d; d = d->next) {
            // An entry without a long name still gets its "~", with nothing after it, so a missing
            // name shows up in the comparison.
            s += "|S:" + fullPath(*d) + "~" + std::string(longName(*d));
            for (const FileRec* f = d->firstFile; f; f = f->next) {
                s += "|" + f->name.str() + "~" + std::string(longName(*f));
                for (const FileRec* m = f->firstMember; m; m = m->next)
                    s += "|" + m->name.str() + "~" + std::string(longName(*m));
            }
        }
    return s;
}

// The bytes ff and fe occur nowhere in UTF-8, and c3 needs a continuation byte where the letter n
// follows. Names are bytes to the store, so none of this may be repaired or dropped.
const std::string Invalid = "bad\xff\xfe\xc3name";
// The emoji takes four bytes, which brings the name to exactly LongNameMaxBytes. A limit off by
// one would cut into the character.
const std::string Longest = std::string(LongNameMaxBytes - 4, 'y') + "\xf0\x9f\x93\xb7"; // emoji

TEST_F(ExtensionRecordsTest, LongNamesAreWrittenAfterTheirRecordsDescriptionAndKeywords) {
    VolumeRec* v = addVolume("WORK");
    SubdirRec* photos = addSubdir(v, "\\PHOTOS~1\\");
    setLongName(*photos, "Photos 2023");
    FileRec* jpg = addFile(photos, "IMG_24~1.JPG", 5);
    jpg->description = descriptionChain({"beach"});
    jpg->keywords = keywordChain({"SUN"});
    setLongName(*jpg, "IMG_20230801_100001.jpg");
    FileRec* zip = addFile(photos, "ARCH.ZIP", 7);
    FileRec* member = addMember(zip, "_____1~1.TXT", ZipMember);
    setLongName(*member, "日本語.txt");

    std::string bytes = saved();
    loaded(bytes);
    EXPECT_EQ(dumpWithLongNames(), "|S:\\~|S:\\PHOTOS~1\\~Photos 2023|IMG_24~1.JPG~IMG_2023080"
                                   "1_100001.jpg|ARCH.ZIP    ~|_____1~1.TXT~日本語.txt");
    bytes = saved(); // the description now padded as the reader pads it
    loaded(bytes);
    EXPECT_EQ(saved(), bytes) << "read back, the catalogue saves to the same bytes";
    // The F straight after the full stop is the tag of the next file record, ARCH.ZIP.
    EXPECT_NE(bytes.find("xn" + hex("IMG_20230801_100001.jpg") + ".F"), std::string::npos);
    // The keyword's length byte is 10, for SUN and seven blanks, and the extension begins right
    // after those ten characters.
    EXPECT_NE(bytes.find("T\x0aSUN       xn"), std::string::npos) << "after its D and T";
}

TEST_F(ExtensionRecordsTest, InvalidUtf8EmojiAndTheLongestNameReadBackByteForByte) {
    VolumeRec* v = addVolume("WORK");
    setLongName(*addFile(v->firstSubdir, "BAD~1", 1), Invalid);
    setLongName(*addFile(v->firstSubdir, "YYYY~1", 2), Longest);
    // Ten bytes over the limit: the name is cut to the limit, not refused, as the last check
    // shows.
    setLongName(*addFile(v->firstSubdir, "CUT~1", 3), std::string(LongNameMaxBytes + 10, 'c'));
    loaded(saved());
    const FileRec* f = catalog.volumeTable[1]->firstSubdir->firstFile;
    EXPECT_EQ(longName(*f), Invalid);
    EXPECT_EQ(longName(*f->next), Longest);
    EXPECT_EQ(longName(*f->next->next), std::string(LongNameMaxBytes, 'c'));
}

TEST_F(ExtensionRecordsTest, ACatalogueWithoutLongNamesIsWrittenAsBefore) {
    // A long name that is the catalogue name in another case is no long name at all.
    VolumeRec* v = addVolume("WORK");
    FileRec* readme = addFile(v->firstSubdir, "README.TXT", 5);
    setLongName(*readme, "readme.txt");
    SubdirRec* dos = addSubdir(v, "\\DOS\\");
    setLongName(*dos, "Dos");
    EXPECT_EQ(longName(*readme), "");
    EXPECT_EQ(longName(*dos), "");
    // The names used here have no lowercase x, so the search would find the tag of any extension
    // written.
    EXPECT_EQ(saved().find('x'), std::string::npos);
}

TEST_F(ExtensionRecordsTest, UnknownAndDamagedExtensionsAreDroppedAndNothingAroundThem) {
    struct Case {
        std::string inserted; // after the first file's keywords
        std::string longName; // what the first file reads back with
    };
    // Placed after most of the damaged records to show that the reader finds its place again and
    // still takes the next extension.
    const std::string good = longNameRecord("Long name.txt");
    // Where a record breaks off, the byte that broke it must be read again as a tag. In "xn4x" the
    // second x opens the good record, and after "xn41" the F of NEXT.TXT opens a file record;
    // swallowing either would lose what follows. In the last case 42 is the hex for B, so the
    // later name wins.
    const Case cases[] = {
        {good, "Long name.txt"},
        {"xq0102030405060708." + good, "Long name.txt"}, // a later kind, skipped
        {"xn6." + good, "Long name.txt"},                // odd digits
        {"xn6G61." + good, "Long name.txt"},             // no lowercase hex digit
        {"xn41", ""},                                    // no "." before the next tag
        {"x" + good, "Long name.txt"},                   // no kind letter
        {"xn4x" + good, "Long name.txt"},                // cut short by the next record
        {"xN41.", ""},                                   // an uppercase kind
        {"xn" + hex(std::string(LongNameMaxBytes + 1, 'a')) + ".", ""},    // too long for a name
        {"xn" + hex(std::string(ExtensionPayloadMax + 1, 'a')) + ".", ""}, // too long for any
        {"xn41.xn42.", "B"}, // a repeated one replaces the first
    };
    for (const Case& c : cases) {
        // The inserted bytes stand between two complete files, so damage that spreads in either
        // direction changes the dump.
        std::string file =
            joined({volumeRecord("WORK"), subdirRecord("\\"), fileRecord("LONGNA~1.TXT", 5),
                    descRecord("kept"), keywordRecord("KEY       ")}) +
            c.inserted + joined({fileRecord("NEXT.TXT", 6), descRecord("also kept")});
        loaded(file);
        // Descriptions read back padded to 40 characters: "kept" with 36 blanks, "also kept" with
        // 31.
        EXPECT_EQ(dumpCatalog(),
                  "V:WORK       |S:\\|F:LONGNA~1.TXT=5|D:kept" + std::string(36, ' ') +
                      "|T:KEY       |F:NEXT.TXT    =6|D:also kept" + std::string(31, ' '))
            << c.inserted.substr(0, 40);
        const FileRec* first = catalog.volumeTable[1]->firstSubdir->firstFile;
        EXPECT_EQ(longName(*first), c.longName) << c.inserted.substr(0, 40);
        // The extension belongs to the record before it and must not pass to the next file.
        EXPECT_EQ(longName(*first->next), "") << c.inserted.substr(0, 40);
    }
}

TEST_F(ExtensionRecordsTest, AFileCutInsideAnExtensionKeepsEverythingBeforeIt) {
    std::string whole = joined({volumeRecord("WORK"), subdirRecord("\\"), fileRecord("A~1", 1)}) +
                        longNameRecord("a long one");
    // The first cut falls right after the file record, with no extension byte left; the last one
    // lacks only the closing full stop. Even then the name is not taken, and loaded still expects
    // the read to succeed.
    for (std::size_t cut = whole.size() - longNameRecord("a long one").size(); cut < whole.size();
         ++cut) {
        loaded(whole.substr(0, cut));
        const FileRec* f = catalog.volumeTable[1]->firstSubdir->firstFile;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(longName(*f), "") << cut;
    }
}

// A reader that knows the six records only and passes over every other byte, as a reader
// of the catalogue file without extensions does: the catalogue as one line per record.
struct SixTagReader {
    explicit SixTagReader(std::string_view bytes) : in(bytes) {}
    // A view and not a copy, so the bytes must outlive the reader.
    std::string_view in;
    std::size_t at = 0;
    std::string out;

    bool byte(std::uint8_t& b) {
        if (at >= in.size())
            return false;
        b = static_cast<std::uint8_t>(in[at++]);
        return true;
    }
    bool text() {
        std::uint8_t n;
        // The position never passes the end, so the subtraction cannot wrap. Comparing what is
        // left with n, and not adding n to the position, keeps the test simple at the end of the
        // input.
        if (!byte(n) || in.size() - at < n)
            return false;
        out += "'" + std::string(in.substr(at, n)) + "'";
        at += n;
        return true;
    }
    bool numbers(int count) {
        for (int i = 0; i < count; ++i) {
            if (in.size() - at < 4)
                return false;
            // The four bytes are copied undecoded; for comparing two catalogues their raw form is
            // enough.
            out += " " + std::string(in.substr(at, 4));
            at += 4;
        }
        return true;
    }
    std::string read() {
        // The kind byte is written only before the first member of a file. Each F sets this again,
        // and the first A after it clears it.
        bool firstMember = true;
        std::uint8_t tag;
        while (byte(tag)) {
            bool ok = true;
            switch (tag) {
            case 'V':
                out += "\nV";
                ok = text() && numbers(3);
                break;
            case 'S':
                out += "\nS";
                ok = text();
                break;
            case 'F':
                out += "\nF";
                firstMember = true;
                ok = text() && numbers(2);
                break;
            case 'A':
                out += "\nA";
                // Reading a kind byte for a later member would take its name's length as the kind
                // and put everything after it out of step.
                if (firstMember) {
                    std::uint8_t kind = 0;
                    ok = byte(kind);
                    out += std::to_string(kind);
                    firstMember = false;
                }
                ok = ok && text() && numbers(2);
                break;
            case 'D':
            case 'T':
                out += std::string("\n") + static_cast<char>(tag);
                ok = text();
                break;
            // Any other byte is passed over singly, so an extension is skipped without its length
            // being known. That works because x, the kind letters, lowercase hex digits and the
            // full stop are none of the six tags; uppercase digits would bring in A, D and F.
            default:
                break;
            }
            // A record cut short ends the reading, and what was gathered so far is still returned.
            if (!ok)
                break;
        }
        return out;
    }
};

TEST_F(ExtensionRecordsTest, AReaderOfTheSixRecordsAloneReadsTheSameCatalogue) {
    VolumeRec* v = addVolume("WORK");
    v->description = descriptionChain({"the volume"});
    // The seed is fixed and the standard defines this generator's output, so every run uses the
    // same names.
    std::mt19937 random(7);
    for (int d = 0; d < 20; ++d) {
        SubdirRec* subdir = addSubdir(v, "\\DIR" + std::to_string(d) + "~1\\");
        subdir->keywords = keywordChain({"DIRS"});
        for (int f = 0; f < 50; ++f) {
            FileRec* file = addFile(subdir, "F" + std::to_string(f) + "~1.TXT", f);
            if (f % 3 == 0)
                file->description = descriptionChain({"described"});
            if (f % 10 == 0)
                addMember(file, "M~1", ZipMember);
        }
    }
    // Saved before any long name is set, as the text to compare against.
    std::string plain = saved();
    // Every entry a long name of random bytes, none of them a tag letter's neighbour or not.
    for (SubdirRec* subdir = v->firstSubdir; subdir; subdir = subdir->next) {
        // Holds all six tag letters, which would be taken for records if names were written as
        // plain text.
        setLongName(*subdir, "Directory VSFADT " + fullPath(*subdir));
        for (FileRec* file = subdir->firstFile; file; file = file->next) {
            std::string name;
            // Any byte value may come up, including zero, tag letters and sequences that are not
            // UTF-8.
            for (int i = 0; i < 40; ++i)
                name += static_cast<char>(random() & 0xff);
            setLongName(*file, name);
            for (FileRec* m = file->firstMember; m; m = m->next)
                setLongName(*m, "VSFADT member");
        }
    }
    std::string extended = saved();
    // There are 20 times 50 files, and each name of 40 bytes takes 80 hex digits. The comparison
    // below would prove little if the names had not been written at all.
    ASSERT_GT(extended.size(), plain.size() + 1000 * 80);
    EXPECT_EQ(SixTagReader(extended).read(), SixTagReader(plain).read());
}

// Lowest byte first: 3000 is 0x0bb8 and gives b8 0b and six zeros. The cast to unsigned makes the
// shift well defined for negative values too, so -1 gives eight ff bytes.
std::string bytes64(std::int64_t v) {
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i)
        s[static_cast<std::size_t>(i)] =
            static_cast<char>(static_cast<std::uint64_t>(v) >> (8 * i) & 0xFF);
    return s;
}

// This is 5368709120, well past the 2147483647 that a record's own field can hold.
constexpr std::int64_t FiveGB = 5LL << 30;
constexpr std::int64_t FiveTB = 5LL << 40;

TEST_F(ExtensionRecordsTest, SizesSpaceAndIdentityPast2GBAreWrittenExactlyAndReadBack) {
    VolumeRec* v = addVolume("CARD");
    // Only the used space is too large for its field, yet the expected bytes below have both
    // figures as extensions.
    setVolumeSpace(*v, FiveTB, 3000);
    v->diskIdentity = "FAT 1A2B-3C4D";
    v->description = descriptionChain({"camera"});
    FileRec* video = addFile(v->firstSubdir, "VIDEO.MKV", 0);
    setFileSize(*video, FiveGB);
    FileRec* zip = addFile(v->firstSubdir, "PACK.ZIP", 10);
    setFileSize(*addMember(zip, "DISK.IMG", ZipMember), 3 * FiveGB);
    addMember(zip, "SMALL.TXT", ZipMember, 2147483647); // the limit itself fits its field

    const std::string bytes = saved();
    // The fields in the record stop at the limit while the extensions hold the exact figures. Like
    // long names, they come after the record's description.
    const std::string volumePart = volumeRecord("CARD", 2147483647, 3000, v->lastUpdated.value) +
                                   descRecord("camera") + "xu" + hex(bytes64(FiveTB)) + ".xf" +
                                   hex(bytes64(3000)) + ".xi" + hex("FAT 1A2B-3C4D") + ".";
    EXPECT_EQ(bytes.substr(0, volumePart.size()), volumePart);
    EXPECT_NE(bytes.find(fileRecord("VIDEO.MKV", 2147483647, video->dateTime.value) + "xz" +
                         hex(bytes64(FiveGB)) + "."),
              std::string::npos);
    const FileRec* disk = zip->firstMember;
    // SMALL.TXT is the second member and so has no kind byte, which the -1 stands for. Its record
    // must follow the first member's extension directly, and its size of exactly the limit needs
    // none.
    EXPECT_NE(bytes.find(memberRecord(ZipMember, "DISK.IMG", 2147483647, disk->dateTime.value) +
                         "xz" + hex(bytes64(3 * FiveGB)) + "." +
                         memberRecord(-1, "SMALL.TXT", 2147483647, disk->next->dateTime.value)),
              std::string::npos)
        << "none for a size at the limit itself";

    loaded(bytes);
    // The records are new after loading, so they are reached through the table again.
    const VolumeRec& back = *catalog.volumeTable[1];
    EXPECT_EQ(usedSpace(back), FiveTB);
    EXPECT_EQ(freeSpace(back), 3000);
    EXPECT_EQ(back.diskIdentity.view(), "FAT 1A2B-3C4D");
    const FileRec* f = back.firstSubdir->firstFile;
    EXPECT_EQ(fileSize(*f), FiveGB);
    EXPECT_EQ(fileSize(*f->next), 10);
    EXPECT_EQ(fileSize(*f->next->firstMember), 3 * FiveGB);
    EXPECT_EQ(fileSize(*f->next->firstMember->next), 2147483647);
    const std::string again = saved(); // the description now padded as the reader pads it
    loaded(again);
    EXPECT_EQ(saved(), again) << "read back, the catalogue saves to the same bytes";

    // The same catalogue as a reader of the six records alone sees it, with and without.
    setVolumeSpace(*catalog.volumeTable[1], 2147483647, 3000);
    catalog.volumeTable[1]->diskIdentity = "";
    for (FileRec* file = catalog.volumeTable[1]->firstSubdir->firstFile; file; file = file->next) {
        // The field still holds the capped figure, so setting the size from it drops the exact
        // one: VIDEO.MKV goes from 5368709120 to 2147483647 and its record's own bytes stay the
        // same. That leaves a catalogue which differs from the earlier one in its extensions
        // alone.
        setFileSize(*file, file->size);
        for (FileRec* m = file->firstMember; m; m = m->next)
            setFileSize(*m, m->size);
    }
    const std::string plain = saved();
    EXPECT_EQ(plain.find('x'), std::string::npos);
    EXPECT_EQ(SixTagReader(again).read(), SixTagReader(plain).read());
}

TEST_F(ExtensionRecordsTest, SizesSpaceAndIdentityThatDoNotFitTheirRecordAreIgnored) {
    struct Case {
        std::string volumeExtensions; // after the volume record (used and free at the limit)
        std::string fileExtensions;   // after the file record
        // The size in the file record itself. An exact size counts only when this is at the limit,
        // because a lower figure is already exact.
        std::uint32_t fileField;
        std::int64_t used, free, size;
        std::string identity;
    };
    // Both space fields are written with this value, so it is what a case expects when its exact
    // figure is refused.
    const std::int64_t L = 2147483647;
    // In the third case the free space is taken, as its field is at the limit, but the file keeps
    // 1234 since that field says the size fitted. In the last case a size follows the volume and
    // an identity and used space follow the file; each is a valid payload on the wrong record and
    // changes nothing.
    const Case cases[] = {
        {"xu" + hex(bytes64(FiveTB)) + ".", "xz" + hex(bytes64(FiveGB)) + ".", 2147483647, FiveTB,
         L, FiveGB, ""},
        // Seven bytes, a figure with the top bit set, a field that says it fitted.
        {"xu" + hex(bytes64(FiveTB).substr(0, 7)) + ".", "xz" + hex(bytes64(-1)) + ".", 2147483647,
         L, L, L, ""},
        {"xf" + hex(bytes64(FiveTB)) + ".", "xz" + hex(bytes64(FiveGB)) + ".", 1234, L, FiveTB,
         1234, ""},
        // Identities: printable ASCII that fits the field, else none.
        {"xi" + hex("UUID 3f1c") + ".", "", 5, L, L, 5, "UUID 3f1c"},
        {"xi" + hex("FAT\n1A2B") + ".", "", 5, L, L, 5, ""},
        {"xi" + hex(std::string(64, 'a')) + ".", "", 5, L, L, 5, ""},
        // Kinds on records they do not belong to.
        {"xz" + hex(bytes64(FiveGB)) + ".",
         "xi" + hex("FAT 1") + ".xu" + hex(bytes64(FiveTB)) + ".", 7, L, L, 7, ""},
    };
    for (const Case& c : cases) {
        loaded(volumeRecord("CARD", 2147483647, 2147483647) + c.volumeExtensions +
               subdirRecord("\\") + fileRecord("BIG.IMG", c.fileField) + c.fileExtensions +
               fileRecord("NEXT.TXT", 6));
        const VolumeRec& v = *catalog.volumeTable[1];
        // Names the failing case in the messages, as the checks are the same for all of them.
        const std::string what = c.volumeExtensions.substr(0, 20) + " " + c.fileExtensions;
        EXPECT_EQ(usedSpace(v), c.used) << what;
        EXPECT_EQ(freeSpace(v), c.free) << what;
        EXPECT_EQ(v.diskIdentity.view(), c.identity) << what;
        ASSERT_NE(v.firstSubdir->firstFile, nullptr);
        EXPECT_EQ(fileSize(*v.firstSubdir->firstFile), c.size) << what;
        ASSERT_NE(v.firstSubdir->firstFile->next, nullptr) << what;
        // A plain file after the extensions shows that reading went on at the right byte and that
        // no exact size was carried over.
        EXPECT_EQ(fileSize(*v.firstSubdir->firstFile->next), 6) << what;
    }
}

TEST(LongNameStore, NamesSetReplacedAndFreedStayWithTheirRecords) {
    // Many records coming and going, against a plain map: the table that finds them grows,
    // shifts entries back on removal and compacts its bytes without mixing them up.
    const std::size_t before = longNameCount(); // what other tests' catalogues hold
    std::vector<FileRec*> records;
    std::map<FileRec*, std::string> expected;
    std::mt19937 random(11);
    for (int step = 0; step < 60000; ++step) {
        // Five steps in ten add a record, three rename one and two remove one. The list therefore
        // grows by about 0.3 records a step, to some 18000 at the end, with removals mixed in all
        // the way.
        int what = static_cast<int>(random() % 10);
        // An empty list forces an addition, which also keeps the remainders below from dividing by
        // zero.
        if (what < 5 || records.empty()) {
            FileRec* f = newFileRec();
            // The name is set before the long name, because a long name that only repeats it in
            // another case counts as none.
            f->name = padded<12>("F~1");
            std::string name = "name " + std::to_string(random() % 1000000);
            setLongName(*f, name);
            records.push_back(f);
            expected[f] = name;
        } else if (what < 8) {
            FileRec* f = records[random() % records.size()];
            std::string name = "renamed " + std::to_string(step);
            setLongName(*f, name);
            expected[f] = name;
        } else {
            std::size_t i = random() % records.size();
            // The entry goes first, while records[i] still holds its key. The map is keyed by
            // address, and a later record may be given the same one.
            expected.erase(records[i]);
            releaseRecord(records[i]);
            // The last record fills the gap, as order does not matter here; if the removed one was
            // the last, it is merely assigned to itself and popped.
            records[i] = records.back();
            records.pop_back();
        }
    }
    // Compared with the count at the start, since the store is shared with catalogues from other
    // tests.
    EXPECT_EQ(longNameCount(), before + expected.size());
    for (FileRec* f : records)
        ASSERT_EQ(longName(*f), expected[f]);
    // Once every record is released the count must be back where it began, or names have outlived
    // their records.
    for (FileRec* f : records)
        releaseRecord(f);
    EXPECT_EQ(longNameCount(), before);
}

TEST(LongNameStore, ANameTakenFromTheStoreItselfIsCopiedSafely) {
    FileRec* a = newFileRec();
    FileRec* b = newFileRec();
    setLongName(*a, std::string(500, 'a'));
    // The argument refers to bytes inside the store while the call adds to that same store. If the
    // bytes move before they are copied, the name would be read from their old place. Over the
    // loop a million bytes are set, 2000 times 500.
    for (int i = 0; i < 2000; ++i) // enough to make the store move
        setLongName(*b, longName(*a));
    EXPECT_EQ(longName(*b), std::string(500, 'a'));
    releaseRecord(a);
    releaseRecord(b);
}

} // namespace
} // namespace catfile

} // namespace velkor
