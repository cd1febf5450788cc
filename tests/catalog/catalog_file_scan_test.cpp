// The catalogue file read entry by entry without building the catalogue: it must make of
// every file what the loader makes of it, the verdict and every entry alike.
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "catalog/catalog_file_records.h"
#include "catalog/catalog_file_scan.h"
#include "catalog/catalog_file_support.h"
#include "catalog/long_name_store.h"
#include "platform/files/whole_file.h"

namespace velkor {

namespace catfile {
namespace {

// Compares two readers of the same bytes by turning what each one finds into lines of text. Lines
// collects entries as scanCatalogFile tells them, and catalogueLines walks the global catalogue
// after readCatalogFile has filled it; both use the same line makers, so a difference comes from
// the readers and not from the formatting. The lines hold long names, descriptions and keywords as
// well as names and sizes, and scanFor maps the loader's verdict to the one expected of the scan.
std::string entryLine(const FileRec& f) {
    std::string s = f.memberKind ? "A" + std::to_string(f.memberKind) : std::string("F");
    s += ":" + f.name.str() + "=" + std::to_string(f.size) + "~" + std::string(longName(f));
    return s + chains(f.description, f.keywords);
}
std::string subdirLine(const SubdirRec& s) {
    return "S:" + fullPath(s) + "~" + std::string(longName(s)) + chains(s.description, s.keywords);
}
std::string volumeLine(const VolumeRec& v) {
    return "V:" + v.name.str() + chains(v.description, v.keywords);
}

// Every entry told, one line each, as the loader's catalogue is dumped below.
class Lines : public CatalogEntries {
  public:
    std::vector<std::string> lines;
    void volume(const VolumeRec& v) override { lines.push_back(volumeLine(v)); }
    void subdir(const VolumeRec&, const SubdirRec& s) override { lines.push_back(subdirLine(s)); }
    void file(const VolumeRec&, const SubdirRec&, const FileRec& f) override {
        lines.push_back(entryLine(f));
    }
    void member(const VolumeRec&, const SubdirRec&, const FileRec&, const FileRec& m) override {
        lines.push_back(entryLine(m));
    }
};

// Goes depth first, each file followed at once by its members, because that is the order of the
// records in a file and so the order in which the scan tells them.
std::vector<std::string> catalogueLines() {
    std::vector<std::string> lines;
    for (const VolumeRec* v : catalog.volumeTable) {
        lines.push_back(volumeLine(*v));
        for (const SubdirRec* d = v->firstSubdir; d; d = d->next) {
            lines.push_back(subdirLine(*d));
            for (const FileRec* f = d->firstFile; f; f = f->next) {
                lines.push_back(entryLine(*f));
                for (const FileRec* m = f->firstMember; m; m = m->next)
                    lines.push_back(entryLine(*m));
            }
        }
    }
    return lines;
}

// CutShort is the scan's word for Truncated. A loader verdict without a case of its own is
// expected as ReadError.
CatalogScan scanFor(CatalogFileRead read) {
    switch (read) {
    case CatalogFileRead::Read:
        return CatalogScan::Read;
    case CatalogFileRead::Empty:
        return CatalogScan::Empty;
    case CatalogFileRead::NotCatalog:
        return CatalogScan::NotCatalog;
    case CatalogFileRead::Truncated:
        return CatalogScan::CutShort;
    default:
        return CatalogScan::ReadError;
    }
}

// Writes each byte of the name as two lower-case hex digits between "xn" and a full stop, so "M1"
// becomes "xn4d31.". The cast in the loop to unsigned char keeps bytes above 127 from giving a
// negative index.
std::string longNameRecord(std::string_view name) {
    static const char* digits = "0123456789abcdef";
    std::string s = "xn";
    for (unsigned char c : name) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s + ".";
}

class CatalogScanTest : public CatalogFileTest {};

TEST_F(CatalogScanTest, EveryFileIsScannedAsTheLoaderReadsIt) {
    const std::string volume = volumeRecord("A", 1, 2, 3);
    const std::string file =
        joined({volume, descRecord("the volume"), keywordRecord("KEY"), subdirRecord("\\"),
                longNameRecord("Root folder"), fileRecord("ARC.TAR", 9), descRecord("a tar"),
                longNameRecord("arc.tar.gz"), memberRecord(TarMember, "M1", 4),
                longNameRecord("src/m1.c"), memberRecord(-1, "M2", 5), volumeRecord("B"),
                subdirRecord("\\DOS\\"), fileRecord("C.COM", 7)});
    std::vector<std::string> files = {
        "Hello, this is no catalogue\n",
        volume + fileRecord("X.TXT", 1) + subdirRecord("\\"),
        volume + volumeRecord("B") + subdirRecord("\\"),
        volume + "xnZZ." + subdirRecord("\\"), // a damaged extension before any subdirectory
        volume + descRecord("d") + "xn41",
    };
    // Every member kind byte, known or not, gives the kind the loader gives it.
    for (int kind : std::initializer_list<int>{0, ArcMember, LzhMember, TarMember, SevenZipMember,
                                               OtherArchiveMember, OtherArchiveMember + 1, 255})
        files.push_back(volume + subdirRecord("\\") + fileRecord("F") + memberRecord(kind, "M"));
    // The cuts run from 0, the empty file, up to and including file.size(), the whole one, so the
    // end falls inside every record and every extension once.
    for (std::size_t cut = 0; cut <= file.size(); ++cut)
        files.push_back(file.substr(0, cut));

    const std::string name = path("scan.cat");
    for (const std::string& bytes : files) {
        writeFile(name, bytes);
        int fd = openFileForReading(name);
        ASSERT_GE(fd, 0);
        Lines scanned;
        const CatalogScan scan = scanCatalogFile(fd, scanned);
        ::close(fd);
        // Opened anew because the scan has moved the read position of the first descriptor.
        fd = openFileForReading(name);
        ASSERT_GE(fd, 0);
        // Emptied first, or entries loaded from the file before would be compared with this one.
        emptyCatalog();
        const CatalogFileRead read = readCatalogFile(fd, {}, [] { removeEveryVolume(); });
        ::close(fd);
        EXPECT_EQ(scan, scanFor(read)) << bytes.size() << " bytes";
        // For a file that is no catalogue the scan must tell nothing at all, even when a sound
        // volume record stands before the byte that rules the file out.
        const std::vector<std::string> loaded =
            read == CatalogFileRead::NotCatalog ? std::vector<std::string>{} : catalogueLines();
        EXPECT_EQ(scanned.lines, loaded) << bytes.size() << " bytes";
    }
}

} // namespace
} // namespace catfile

} // namespace velkor
