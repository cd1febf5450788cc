// The host's mount table and filesystem labels, as the drive layer needs them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// One mount of the host's mount table, its texts unescaped.
struct MountRecord {
    std::string mountPoint;
    std::string source; // the device, or what stands for one ("proc", "tmpfs")
    std::string type;
    // The device numbers st_dev reports for files of the mount; only mountinfo gives them.
    bool hasDevice = false;
    unsigned deviceMajor = 0;
    unsigned deviceMinor = 0;
};

// The mounts of a mount table's text, in its order: the lines of /proc/self/mountinfo
// ("id parent major:minor root mount-point options [optional...] - type source ...") or of
// /proc/self/mounts ("source mount-point type options ..."), told apart line by line by the
// major:minor field. A line that is neither (blank, cut short, a mountinfo line without its
// "-" or its source) is left out.
std::vector<MountRecord> parseMountTable(std::string_view text);

// The mount points under /media, /mnt and /run/media.
std::vector<std::string> mediaMountPoints();

// The label of the filesystem mounted exactly at dir (the mount table and
// /dev/disk/by-label), as the host spells it; empty when it has none.
std::string hostFilesystemLabel(const std::string& dir);

// The identity of the filesystem mounted exactly at dir: a FAT serial ("FAT 1A2B-3C4D") or a
// CD's date and identifier ("ISO ...") read from the mount's device, else the UUID the
// device has in /dev/disk/by-uuid ("FAT " + the UUID for a FAT filesystem, whose UUID is its
// serial; "UUID " + the UUID for any other); empty when there is none.
std::string hostDiskIdentity(const std::string& dir);

// The same for one mount, with the folder of the UUID links given.
std::string mountIdentity(const MountRecord& m, const std::string& byUuidFolder);

// A host label in the listing form of a DOS volume label: CP437, upper case, at most 11
// characters, a dot after the 8th when it is longer.
std::string listedVolumeLabel(std::string_view hostLabel);

// Undoes the escapes of the mount table ("\040") and of udev link names ("\x20").
std::string unescapeMountText(std::string_view text);

} // namespace velkor
