// Drive letters of this machine: the drive map file or the default map, labels and space;
// a letter mapped onto a plain file is an image drive.
#include "platform/real/mapped_drives.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "base/options.h"
#include "platform/drives/drive_map.h"
#include "platform/drives/drive_mounts.h"
#include "platform/drives/host_drives.h"
#include "platform/drives/host_files.h"
#include "platform/files/whole_file.h"
#include "platform/images/image_drive.h"

namespace velkor {

namespace {

// Answers queries about drive letters by turning each letter into a host path through a drive map,
// loaded on first use and kept until reset. A letter whose path is a plain file is served by a
// cached image drive, other letters by the base class's host folder code or statvfs. The map
// starts as a default built from HOME and the mounted media, and a usable map file replaces it
// whole. Code that touches the map must pass through load first, directly or by way of driveRoot.
constexpr std::uint64_t SmallestMediaBytes = 1 << 20;

class MappedDrives : public HostDrives {
  public:
    int driveCount() override {
        load();
        return highestMappedDrive(map_);
    }
    std::string driveRoot(char letter) override {
        load();
        // Only capitals have a slot, so 'C' takes index 2 and 'c' gives the empty string, which
        // the callers here read as no drive.
        if (letter < 'A' || letter > 'Z')
            return std::string();
        return map_.roots[static_cast<std::size_t>(letter - 'A')];
    }
    // A label given in the map wins over the image's own or the host filesystem's. Readiness is
    // tested first, so a mapped label never makes an absent drive look present.
    int findVolumeLabel(char letter, std::string& label) override {
        label.clear();
        ImageDrive* image = imageOf(letter);
        if (image) {
            int code = image->findVolumeLabel(label);
            if (code == DriveNotReady)
                return code;
        } else if (rootReady(letter) != DriveOk) {
            return DriveNotReady;
        }
        // A folder has no label of its own: the map may give one.
        if (const std::string& given = map_.labels[static_cast<std::size_t>(letter - 'A')];
            !given.empty()) {
            label = listedVolumeLabel(given);
            return DriveOk;
        }
        if (image)
            return label.empty() ? DriveNoMoreFiles : DriveOk;
        std::string host = hostFilesystemLabel(driveRoot(letter));
        if (host.empty())
            return DriveNoMoreFiles;
        label = listedVolumeLabel(host);
        return label.empty() ? DriveNoMoreFiles : DriveOk;
    }
    int listDirectory(char letter, std::string_view dosPath,
                      std::vector<DirEntry>& entries) override {
        if (ImageDrive* image = imageOf(letter))
            return image->listDirectory(dosPath, entries);
        return HostDrives::listDirectory(letter, dosPath, entries);
    }
    std::string hostPathOf(char letter, std::string_view dosPath,
                           std::string_view shortName) override {
        if (imageOf(letter))
            return std::string(); // a file in an image has no host path of its own
        return HostDrives::hostPathOf(letter, dosPath, shortName);
    }
    std::unique_ptr<ByteSource> openFile(char letter, std::string_view dosPath,
                                         std::string_view shortName) override {
        if (ImageDrive* image = imageOf(letter))
            return image->openFile(dosPath, shortName);
        return HostDrives::openFile(letter, dosPath, shortName);
    }
    std::string diskIdentity(char letter) override {
        if (ImageDrive* image = imageOf(letter))
            return image->diskIdentity();
        std::string root = driveRoot(letter);
        return root.empty() ? std::string() : hostDiskIdentity(root);
    }
    std::int64_t diskFree(char letter) override {
        if (ImageDrive* image = imageOf(letter))
            return image->diskFree();
        struct statvfs s {};
        if (!space(letter, s))
            return 0;
        // Counts the blocks open to ordinary users, in f_frsize units; both factors are widened
        // first so that the product is computed in 64 bits.
        return static_cast<std::int64_t>(s.f_bavail) * static_cast<std::int64_t>(s.f_frsize);
    }
    std::int64_t diskSize(char letter) override {
        if (ImageDrive* image = imageOf(letter))
            return image->diskSize();
        struct statvfs s {};
        if (!space(letter, s))
            return 0;
        return static_cast<std::int64_t>(s.f_blocks) * static_cast<std::int64_t>(s.f_frsize);
    }
    const std::vector<std::string>& mapWarnings() override {
        load();
        return map_.warnings;
    }
    // The next query reads the map file and mount points again. Pointers that imageOf returned
    // earlier die here with their image drives.
    void reset() override {
        HostDrives::reset();
        loaded_ = false;
        map_ = DriveMap();
        for (auto& image : images_)
            image.reset();
    }

  private:
    // The image drive of a letter mapped onto a plain file, else null.
    ImageDrive* imageOf(char letter) {
        std::string root = driveRoot(letter);
        struct stat st {};
        if (root.empty() || stat(root.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return nullptr;
        // A non-empty root proves the letter is A to Z, so the index is in range. The cached drive
        // is rebuilt only when the letter's path has changed.
        auto& image = images_[static_cast<std::size_t>(letter - 'A')];
        if (!image || image->hostPath() != root)
            image = std::make_unique<ImageDrive>(root);
        return image.get();
    }

    bool space(char letter, struct statvfs& s) {
        std::string root = driveRoot(letter);
        return !root.empty() && statvfs(root.c_str(), &s) == 0;
    }

    // tmpfs and other internal mounts under /mnt or /run/media are no media to catalogue.
    static std::vector<std::string> mediaPointsWorthADrive() {
        std::vector<std::string> points;
        for (std::string& m : mediaMountPoints()) {
            struct statvfs s {};
            // With 4096-byte blocks, 256 blocks make 1,048,576 bytes and are kept, while 255 are
            // not; a mount reporting no blocks drops out too.
            if (statvfs(m.c_str(), &s) == 0 &&
                static_cast<std::uint64_t>(s.f_blocks) * s.f_frsize >= SmallestMediaBytes)
                points.push_back(std::move(m));
        }
        return points;
    }

    void load() {
        if (loaded_)
            return;
        // Set before the work, so a call that comes back here meanwhile returns at once instead of
        // recursing, and a failed read isn't retried until reset.
        loaded_ = true;
        const char* home = std::getenv("HOME");
        map_ = defaultDriveMap(home ? home : "", mediaPointsWorthADrive());
        // Resolved while the default map stands, so a name with a drive letter still works.
        std::string name = driveMapFileName(shell.optionFileName.view());
        std::string path = resolveHostPath(name);
        struct stat st {};
        if (stat(path.c_str(), &st) != 0)
            return;
        // The size is tested both from stat and after reading, because the file may grow in
        // between.
        std::string text;
        // A pipe would block the start for good and a device never end: only a plain file
        // of a sensible size is a map.
        if (!S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(LargestDriveMap) ||
            readWholeFile(path, text) != WholeFileRead::Ok || text.size() > LargestDriveMap) {
            map_.warnings.push_back(name + " is not a drive map file and is ignored");
            return;
        }
        std::size_t slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        // For a file directly under the root, such as /drives.map, substr gives an empty text, the
        // same as for a path without a folder.
        if (slash == 0)
            folder.assign(1, '/');
        map_ = parseDriveMap(text, name, folder);
        warnAboutMissingPaths(name);
    }

    void warnAboutMissingPaths(const std::string& name) {
        for (std::size_t i = 0; i < map_.roots.size(); ++i) {
            struct stat st {};
            if (map_.roots[i].empty() || stat(map_.roots[i].c_str(), &st) == 0)
                continue;
            std::string w = name + " line " + std::to_string(map_.lines[i]) + ": " +
                            static_cast<char>('A' + i) + ": does not exist: " + map_.roots[i];
            if (w.size() > 76)
                w.resize(76);
            map_.warnings.push_back(w);
        }
    }

    bool loaded_ = false;
    DriveMap map_;
    std::array<std::unique_ptr<ImageDrive>, 26> images_;
};

} // namespace

Drives& mappedDrives() {
    static MappedDrives drives;
    return drives;
}

} // namespace velkor
