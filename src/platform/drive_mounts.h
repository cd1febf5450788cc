// The host's mount table and filesystem labels, as the drive layer needs them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// The mount points under /media, /mnt and /run/media.
std::vector<std::string> mediaMountPoints();

// The label of the filesystem mounted exactly at dir (the mount table and
// /dev/disk/by-label), as the host spells it; empty when it has none.
std::string hostFilesystemLabel(const std::string& dir);

// A host label in the listing form of a DOS volume label: CP437, upper case, at most 11
// characters, a dot after the 8th when it is longer.
std::string listedVolumeLabel(std::string_view hostLabel);

// Undoes the escapes of the mount table ("\040") and of udev link names ("\x20").
std::string unescapeMountText(std::string_view text);

} // namespace velkor
