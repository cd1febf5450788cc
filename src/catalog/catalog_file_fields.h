// The fixed fields of the catalogue file's records, read the same way by every reader of the
// file: a volume's, an entry's and a member's kind byte.
#pragma once

#include <cstdint>

#include "catalog/catalog_file_stream.h"
#include "catalog/records.h"

namespace velkor {

// The name, used and free bytes and date of a "V" record after its tag, into volume (its
// name padded to 11); false, with volume untouched, when the file ended inside them.
bool getVolumeFields(CatalogInput& in, VolumeRec& volume);

// The name, date and size of an "F" or "A" record into entry (the name cut to 12), or passed
// over when entry is null; false when the file ended inside them. They go straight from the
// buffer: a million files are read this way.
bool getEntryFields(CatalogInput& in, FileRec* entry);

// The kind of a first member's kind byte. A member must never look like a file of a
// directory: an unknown kind becomes the kind of a member added by hand.
MemberKind memberKindFrom(std::uint8_t byte);

} // namespace velkor
