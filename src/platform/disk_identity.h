// A disk's identity, read from its filesystem: what tells apart two disks of one label.
#pragma once

#include <string>

#include "platform/files/byte_source.h"

namespace velkor {

// "FAT 1A2B-3C4D": the volume serial of a FAT boot sector (its first 512 bytes); empty when
// the boot sector carries none (no extended boot record).
std::string fatIdentity(const unsigned char* bootSector);

// "ISO 2023080112000000 MY_CD": the creation date (16 digits, zeros when it holds none) and
// the volume identifier of an ISO 9660 primary volume descriptor (2048 bytes); empty when it
// is no primary descriptor.
std::string isoIdentity(const unsigned char* descriptor);

// The same, read from the start of source: the boot sector at 0, or the first primary
// descriptor from sector 16 on.
std::string fatIdentityOf(ByteSource& source);
std::string isoIdentityOf(ByteSource& source);

// The identity of the filesystem at the start of source: a FAT boot sector, else the first
// primary descriptor of an ISO 9660 volume; empty for neither.
std::string filesystemIdentity(ByteSource& source);

} // namespace velkor
