// Drive letters of this machine: the drive map file or the default map, labels and space.
#include "platform/mapped_drives.h"

#include <sys/statvfs.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/options.h"
#include "platform/drive_map.h"
#include "platform/drive_mounts.h"
#include "platform/host_drives.h"
#include "platform/host_files.h"

namespace velkor {

namespace {

// Answers questions about drive letters from a table of host folders, one per letter, that is
// built on first need and then kept. Calls that need the table go through load(), directly or by
// way of driveRoot(), so no set-up call is required. Label and space are not kept: they are asked
// of the host filesystem behind the letter's root each time. After reset() the next question
// builds the table again.
class MappedDrives : public HostDrives {
  public:
    int driveCount() override {
        load();
        return highestMappedDrive(map_);
    }
    std::string driveRoot(char letter) override {
        load();
        // Only capitals index the table, 'A' as 0 and 'C' as 2; a lower-case letter gets the empty
        // root of an unmapped drive.
        if (letter < 'A' || letter > 'Z')
            return std::string();
        return map_.roots[static_cast<std::size_t>(letter - 'A')];
    }
    int findVolumeLabel(char letter, std::string& label) override {
        label.clear();
        if (rootReady(letter) != DriveOk)
            return DriveNotReady;
        std::string host = hostFilesystemLabel(driveRoot(letter));
        if (host.empty())
            return DriveNoMoreFiles;
        label = listedVolumeLabel(host);
        return label.empty() ? DriveNoMoreFiles : DriveOk;
    }
    std::int64_t diskFree(char letter) override {
        struct statvfs s {};
        if (!space(letter, s))
            return 0;
        // f_bavail leaves out blocks reserved for root, and counts in f_frsize units: 1000 blocks
        // of 4096 give 4096000 bytes.
        return static_cast<std::int64_t>(s.f_bavail) * static_cast<std::int64_t>(s.f_frsize);
    }
    std::int64_t diskSize(char letter) override {
        struct statvfs s {};
        if (!space(letter, s))
            return 0;
        return static_cast<std::int64_t>(s.f_blocks) * static_cast<std::int64_t>(s.f_frsize);
    }
    const std::vector<std::string>& mapWarnings() override {
        load();
        return map_.warnings;
    }
    void reset() override {
        HostDrives::reset();
        loaded_ = false;
        map_ = DriveMap();
    }

  private:
    bool space(char letter, struct statvfs& s) {
        std::string root = driveRoot(letter);
        return !root.empty() && statvfs(root.c_str(), &s) == 0;
    }

    void load() {
        if (loaded_)
            return;
        // Set before the work below, so a call that comes back here while the path is resolved
        // uses the default map instead of loading again.
        loaded_ = true;
        const char* home = std::getenv("HOME");
        map_ = defaultDriveMap(home ? home : "", mediaMountPoints());
        // Resolved while the default map stands, so a name with a drive letter still works.
        std::string name = driveMapFileName(shell.optionFileName.view());
        std::string path = resolveHostPath(name);
        std::ifstream in(path, std::ios::binary);
        // Without a readable file the default map stays in force.
        if (!in)
            return;
        std::ostringstream text;
        text << in.rdbuf();
        std::size_t slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        // For a file directly under the root, as "/map", the cut at slash 0 leaves nothing, so the
        // folder is put back as "/".
        if (slash == 0)
            folder.assign(1, '/');
        map_ = parseDriveMap(text.str(), name, folder);
    }

    bool loaded_ = false;
    DriveMap map_;
};

} // namespace

Drives& mappedDrives() {
    static MappedDrives drives;
    return drives;
}

} // namespace velkor
