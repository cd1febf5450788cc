// What the disk image targets share: the bytes as the image file of drive A: in the real
// drive map, read into the catalogue by the walk of --update, with its bounds.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/options.h"
#include "fuzz_support.h"
#include "platform/drives.h"
#include "platform/platform.h"
#include "update/update_entries.h"

namespace velkor {

// The folder of the option file, the drive map and the image, made once per process.
inline const std::string& fuzzImageFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/velkor-fuzz-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        std::string map = std::string(name) + "/VELK.DRV";
        std::string line = "A: " + std::string(name) + "/DISK.IMG\n";
        int fd = open(map.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            std::abort();
        close(fd);
        installRealPlatform({}, false);
        return std::string(name);
    }();
    return folder;
}

// Writes the bytes as drive A:'s image, then reads the drive as the command line's update
// does: its label and space, and, when it is ready, every directory with nothing asked.
inline void fuzzDriveWalk(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = fuzzImageFolder();
    int fd = open((folder + "/DISK.IMG").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        std::abort();
    for (std::size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    fuzzSetUp();
    shell.optionFileName = folder + "/VELK.OPT";
    options.readArchiveDescriptions = true;
    Drives& drives = *platform().drives;
    drives.reset(); // another disk in the drive
    std::string label;
    if (drives.findVolumeLabel('A', label) == DriveNotReady)
        return; // the command line stops there too
    drives.diskFree('A');
    drives.diskSize('A');
    WalkAnswers answers;
    answers.includeAll = true;
    updateDriveVolume(
        'A', "FUZZ       ", [] {}, answers);
    emptyCatalog();
    drives.reset(); // what the input left allocated is freed, so no leak check is needed
}

} // namespace velkor
