// The one test of whether a file is a catalogue file: what the first volume's records say,
// and where the stream is left for the reader that goes on.
#include <unistd.h>

#include <memory>
#include <string>

#include "catalog/catalog_file_fields.h"
#include "catalog/catalog_file_start.h"
#include "catalog/catalog_file_support.h"
#include "platform/files/whole_file.h"

namespace velkor {

namespace catfile {
namespace {

class CatalogStartTest : public CatalogFileTest {
  protected:
    // The verdict on bytes, and in next the byte after the start (-1 at the end of the file).
    CatalogStart startOf(const std::string& bytes, int& next) {
        const std::string name = path("start.cat");
        writeFile(name, bytes);
        auto in = std::make_unique<CatalogInput>();
        in->restart(openFileForReading(name));
        EXPECT_GE(in->fd, 0);
        VolumeRec volume;
        const CatalogStart start = readCatalogStart(
            *in, {.volume = [&] { return getVolumeFields(*in, volume); },
                  .ownRecord = [&](std::uint8_t) { return in->skipText(); },
                  .extension = [&] { return readExtension(*in, ExtensionOwner{}); }});
        std::uint8_t b;
        next = in->getByte(b) ? b : -1;
        ::close(in->fd);
        return start;
    }
};

TEST_F(CatalogStartTest, TheFirstVolumesRecordsTellWhatTheFileIs) {
    const std::string v = volumeRecord("DISK", 1, 2, 3);
    const std::string own = descRecord("about it") + keywordRecord("KEY") + "xi41.";
    struct Case {
        const char* what;
        std::string bytes;
        CatalogStart start;
        int next; // the byte a reader reads next after Catalog
    } cases[] = {
        {"nothing", "", CatalogStart::Empty, -1},
        {"another first byte", "PK\x03\x04", CatalogStart::NotCatalog, 0},
        {"a volume alone", v, CatalogStart::Catalog, -1},
        {"a volume and its own records", v + own, CatalogStart::Catalog, -1},
        {"then a subdirectory", v + own + subdirRecord("\\"), CatalogStart::Catalog, 'S'},
        {"then a file", v + own + fileRecord("X"), CatalogStart::NotCatalog, 0},
        {"then a second volume", v + volumeRecord("B"), CatalogStart::NotCatalog, 0},
        {"then a byte that is no tag", v + "Z" + subdirRecord("\\"), CatalogStart::NotCatalog, 0},
        {"a damaged extension among them", v + "xnZZ." + subdirRecord("\\"),
         CatalogStart::NotCatalog, 0},
        {"an unknown kind of extension", v + "xq00." + subdirRecord("\\"), CatalogStart::Catalog,
         'S'},
        {"cut inside the volume record", v.substr(0, 7), CatalogStart::CutShort, -1},
        {"cut inside its description", v + descRecord("about it").substr(0, 4),
         CatalogStart::CutShort, -1},
        {"cut inside an extension", v + "xn4142", CatalogStart::CutShort, -1},
    };
    for (const Case& c : cases) {
        int next = 0;
        EXPECT_EQ(startOf(c.bytes, next), c.start) << c.what;
        if (c.start == CatalogStart::Catalog) {
            EXPECT_EQ(next, c.next) << c.what;
        }
    }
}

} // namespace
} // namespace catfile

} // namespace velkor
