// What a catalogue file on the disk holds beside the catalogue in memory: the labels of its
// volumes, read without making a record, and its volumes taken in with the ones in memory.
#pragma once

#include <string>
#include <vector>

#include "catalog/catalog_file_records.h"

namespace velkor {

// The names (padded to 11) of the volumes of the catalogue file fd, in file order, in names.
// Read, Truncated or Empty as readCatalogFile would say of the file (what a cut record held
// is not counted); NotCatalog or Unreadable with names empty. The catalogue is not touched.
CatalogFileRead readCatalogVolumeNames(int fd, std::vector<std::string>& names);

// The file's volumes not in memory, counted: how many the file holds that a save in its
// place would lose.
int fileVolumesNotInMemory(const std::vector<std::string>& names);

// Reads the catalogue file fd and adds its volumes to the ones in memory: a volume of the
// file whose label a volume in memory has is left out for that one. The VolumeTable is
// sorted afterwards. What readCatalogFile says of the file; for NotCatalog, Unreadable and
// ReadInPart (a read that failed part way, whose rest a save would lose) the catalogue is as
// it was.
CatalogFileRead addCatalogFileVolumes(int fd);

} // namespace velkor
