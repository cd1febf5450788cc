// Drives over host directories: the listing, the DOS-path memory and the way back from a
// short name to the host file. Where a letter's directory comes from, its label and its
// space are left to the kind of drives built on this.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/path_table.h"
#include "platform/drives.h"
#include "platform/drives/drive_listing.h"
#include "platform/drives/read_ahead.h"

namespace velkor {

class HostDrives : public Drives {
  public:
    HostDrives() = default;
    HostDrives(const HostDrives&) = delete;
    HostDrives& operator=(const HostDrives&) = delete;
    ~HostDrives() override;
    int listDirectory(char letter, std::string_view dosPath,
                      std::vector<DirEntry>& entries) override;
    std::string hostPathOf(char letter, std::string_view dosPath,
                           std::string_view shortName) override;
    std::unique_ptr<ByteSource> openFile(char letter, std::string_view dosPath,
                                         std::string_view shortName) override;
    const std::vector<std::string>& mapWarnings() override;
    void startReadAhead(char letter, const std::vector<std::string>& pending,
                        const DriveEnters& enters, const DriveOpensAhead& opens) override;
    void stopReadAhead() override;
    void reset() override;

  protected:
    // DriveOk when the letter is mapped onto a directory that can be opened, else
    // DriveNotReady.
    int rootReady(char letter);

  private:
    // The host directory of a DOS path, found by listing each directory on the way.
    int resolveByListing(char letter, std::string_view dosPath, std::string& host);
    // A directory listed since its root was: where it lies on the host and how it was found.
    struct Remembered {
        std::size_t hostAt; // in hostText_ of its drive
        std::size_t hostLength;
        DirIdentity identity;
        std::size_t parent; // in heldParents_ of its drive, or NoParent
    };
    static constexpr std::size_t NoParent = static_cast<std::size_t>(-1);
    // A directory held open while subdirectories of it are still to be listed, so that each
    // is opened relative to it: a path looked up from the root again for each directory
    // costs a lookup for each of its components. Closed once the last one is listed.
    struct HeldParent {
        int fd;
        std::size_t waiting;
    };
    // At most this many at once: a folder the user leaves out is never listed, and its
    // parent stays open until the next walk.
    static constexpr std::size_t MostHeldParents = 64;
    // The directory listed last, held for its count subdirectories, when it has some and room
    // is left; NoParent when not.
    std::size_t holdLastDirectory(std::size_t drive, std::size_t count);
    // One subdirectory of the held parent is listed: the last closes it.
    void releaseParent(std::size_t drive, std::size_t parent);
    void closeHeldParents(std::size_t drive);
    const Remembered* remembered(char letter, std::string_view dosPath) const;
    std::string_view rememberedHost(char letter, const Remembered& r) const;
    // Forgets a directory the walk lists now: it lists each one once, deepest first, so what
    // it remembers stays as small as what it has still to read.
    void forget(char letter, const std::string& dosPath, const Remembered& r);
    // The index of the entry of the directory listed last whose short name is shortName
    // (upper case), or -1.
    long lastEntryNamed(const std::string& shortName);
    // A descriptor of the directory listed last while it is as it was listed, else -1; opened
    // once for each directory, when the first file in it is opened.
    int lastDirectory();
    void forgetLastDirectory();

    // For each drive, the host directory of each DOS path listed since its root was listed.
    std::array<PathTable<Remembered>, 26> hostPaths_;
    std::array<std::string, 26> hostText_; // the host paths of hostPaths_, one after another
    std::array<std::vector<HeldParent>, 26> heldParents_;
    std::size_t heldOpen_ = 0;
    std::array<dev_t, 26> rootDevice_{};
    std::array<bool, 26> rootDeviceKnown_{};

    // The directory listed last, kept to find its files by short name.
    char lastLetter_ = 0;
    std::string lastDosPath_;
    std::string lastHostPath_;
    HostDirectory last_;
    std::vector<ShortString<12>> lastNames_;
    std::vector<std::uint32_t> lastByName_; // indices of lastNames_ in name order, or empty
    int lastFd_ = -1;
    bool lastFdTried_ = false;
    // Files of the directory listed last that were opened and read ahead, by entry.
    std::vector<std::pair<std::uint32_t, std::unique_ptr<PreloadedFile>>> lastPreloaded_;

    // The workers listing the walk's next directories, and the drive they list.
    std::unique_ptr<ReadAhead> ahead_;
    char aheadLetter_ = 0;
    ListedAhead aheadHusk_; // the listing taken before, its room for the workers to fill again

    HostDirectory scratch_;
    std::vector<DirEntry> scratchEntries_;
};

// DOS path in the walk's form: a leading and a trailing backslash, "/" read as "\".
std::string normalDosPath(std::string_view dosPath);
// Host directory and name joined by one "/".
std::string joinHostPath(std::string_view dir, std::string_view name);

} // namespace velkor
