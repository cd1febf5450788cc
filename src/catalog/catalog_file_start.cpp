// The test of a catalogue file's first volume that every reader of the file shares.
#include "catalog/catalog_file_start.h"

namespace velkor {

CatalogStart readCatalogStart(CatalogInput& in, const CatalogStartRecords& records) {
    std::uint8_t tag;
    if (!in.getByte(tag))
        return in.readFailed ? CatalogStart::ReadError : CatalogStart::Empty;
    if (tag != 'V')
        return CatalogStart::NotCatalog;
    bool whole = records.volume();
    bool damaged = false; // a damaged extension so early says this is no catalogue
    bool more = false;
    while (whole && (more = in.getByte(tag)) && (tag == 'D' || tag == 'T' || tag == ExtensionTag)) {
        if (tag != ExtensionTag) {
            whole = records.ownRecord(tag);
            continue;
        }
        ExtensionRead read = records.extension();
        damaged = read == ExtensionRead::Damaged;
        whole = read != ExtensionRead::CutShort;
        if (damaged)
            break;
    }
    if (in.readFailed)
        return CatalogStart::ReadError;
    if (damaged)
        return CatalogStart::NotCatalog;
    if (!whole)
        return CatalogStart::CutShort;
    if (!more)
        return CatalogStart::Catalog;
    if (tag != 'S')
        return CatalogStart::NotCatalog;
    in.ungetByte();
    return CatalogStart::Catalog;
}

} // namespace velkor
