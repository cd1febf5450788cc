// The volumes of a catalogue file on the disk: their labels, and the file taken in beside the
// catalogue in memory.
#include "catalog/catalog_file_volumes.h"

#include <unordered_set>

#include "catalog/catalog.h"
#include "catalog/catalog_file_fields.h"
#include "catalog/catalog_file_start.h"
#include "catalog/catalog_file_stream.h"
#include "catalog/chain_order.h"
#include "catalog/extension_records.h"
#include "catalog/record_operations.h"

namespace velkor {

namespace {

// Where the records passed over have got to: whether a member record carries the kind byte
// depends on it, as it does for the reader.
struct ScanPosition {
    bool volume = false;
    bool subdir = false;
    bool file = false;
    bool member = false;
};

// One record after its tag, passed over; a volume's name goes to names. False when the file
// ended inside it.
bool passRecord(CatalogInput& in, ScanPosition& at, std::uint8_t tag,
                std::vector<std::string>& names) {
    std::uint8_t kindByte;
    switch (tag) {
    case 'V': {
        VolumeRec volume;
        if (!getVolumeFields(in, volume))
            return false;
        names.push_back(volume.name.str());
        at = {true, false, false, false};
        return true;
    }
    case 'S':
        if (!in.skipText())
            return false;
        if (at.volume)
            at = {true, true, false, false};
        return true;
    case 'F':
        if (!getEntryFields(in, nullptr))
            return false;
        if (at.subdir)
            at = {true, true, true, false};
        return true;
    case 'A':
        if ((!at.member && !in.getByte(kindByte)) || !getEntryFields(in, nullptr))
            return false;
        at.member = at.file;
        return true;
    case 'D':
    case 'T':
        return in.skipText();
    case ExtensionTag: // belongs to no record here; only its end matters
        return readExtension(in, ExtensionOwner{}) != ExtensionRead::CutShort;
    default:
        return true;
    }
}

CatalogInput& inputAt(int fd) {
    static CatalogInput in; // 64 KB: kept off the stack
    in.restart(fd);
    return in;
}

} // namespace

CatalogFileRead readCatalogVolumeNames(int fd, std::vector<std::string>& names) {
    names.clear();
    CatalogInput& in = inputAt(fd);
    ScanPosition at;
    CatalogStart start = readCatalogStart(
        in, {.volume = [&] { return passRecord(in, at, 'V', names); },
             .ownRecord = [&](std::uint8_t tag) { return passRecord(in, at, tag, names); },
             .extension = [&] { return readExtension(in, ExtensionOwner{}); }});
    switch (start) {
    case CatalogStart::Catalog:
        break;
    case CatalogStart::Empty:
        return CatalogFileRead::Empty;
    case CatalogStart::CutShort:
        return CatalogFileRead::Truncated;
    case CatalogStart::NotCatalog:
        names.clear();
        return CatalogFileRead::NotCatalog;
    case CatalogStart::ReadError:
        names.clear();
        return CatalogFileRead::Unreadable;
    }
    bool whole = true;
    std::uint8_t tag;
    while (whole && in.getByte(tag))
        whole = passRecord(in, at, tag, names);
    if (in.readFailed) {
        names.clear();
        return CatalogFileRead::Unreadable;
    }
    return whole ? CatalogFileRead::Read : CatalogFileRead::Truncated;
}

int fileVolumesNotInMemory(const std::vector<std::string>& names) {
    std::unordered_set<std::string> inMemory;
    for (int i = 1; i <= catalog.volumeTable.count(); ++i)
        inMemory.insert(catalog.volumeTable[i]->name.str());
    int missing = 0;
    for (const std::string& name : names)
        missing += inMemory.count(name) == 0;
    return missing;
}

CatalogFileRead addCatalogFileVolumes(int fd) {
    std::vector<VolumeRec*> mine;
    std::unordered_set<std::string> labels;
    for (int i = 1; i <= catalog.volumeTable.count(); ++i) {
        mine.push_back(catalog.volumeTable[i]);
        labels.insert(catalog.volumeTable[i]->name.str());
    }
    VolumeRec* current = catalog.currentVolume;
    catalog.volumeTable.clear(); // the file's volumes are read into the table on their own
    CatalogFileRead read = readCatalogFile(fd, {}, [] {});
    if (read == CatalogFileRead::NotCatalog || read == CatalogFileRead::Unreadable ||
        read == CatalogFileRead::ReadInPart) {
        for (int i = catalog.volumeTable.count(); i >= 1; --i)
            deleteVolume(i);
        for (VolumeRec* volume : mine)
            catalog.volumeTable.append(volume);
        catalog.currentVolume = current;
        return read;
    }
    // A volume of the file that is also in memory gives way to the one in memory.
    for (int i = catalog.volumeTable.count(); i >= 1; --i)
        if (labels.count(catalog.volumeTable[i]->name.str()))
            deleteVolume(i);
    for (VolumeRec* volume : mine)
        catalog.volumeTable.append(volume);
    sortVolumes();
    catalog.currentVolume = current;
    return read;
}

} // namespace velkor
