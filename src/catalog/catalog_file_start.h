// Whether a file is a catalogue file, decided once for every reader of one: the loader, the
// streaming search and the label count of the save check each read the first volume through
// this, so that they never disagree about a file.
#pragma once

#include <cstdint>
#include <functional>

#include "catalog/catalog_file_stream.h"
#include "catalog/extension_records.h"

namespace velkor {

// How a reader takes the first volume's records while the file is being tested. Each is
// called with the tag just read from the stream and reads the rest of its record.
struct CatalogStartRecords {
    // The fields of the first "V" record; false when the file ended inside them.
    std::function<bool()> volume;
    // A "D" or "T" record of that volume; false when the file ended inside it.
    std::function<bool(std::uint8_t tag)> ownRecord;
    // An extension record of that volume, as readExtension reads one.
    std::function<ExtensionRead()> extension;
};

enum class CatalogStart {
    Catalog,    // a catalogue file: the stream is at the record after the first volume's own
    Empty,      // the file holds nothing
    NotCatalog, // not a catalogue file
    CutShort,   // the file ends inside the first volume's records: what was read of them stays
    ReadError,  // reading failed before the file showed what it is
};

// Reads the start of the catalogue file in as far as it shows what the file is. A catalogue
// file begins with "V"; after that volume record, its own "D", "T" and extension records
// comes an "S" record or the end of the file. A damaged extension record among them, or any
// other record after them, makes it no catalogue file; the end inside any of them makes it
// one cut short. A failed read gives ReadError wherever it happens, even where the bytes read
// before it would have settled the question. On Catalog the tag after the first volume's
// records is left unread, so the caller reads the rest of the file as usual.
CatalogStart readCatalogStart(CatalogInput& in, const CatalogStartRecords& records);

} // namespace velkor
