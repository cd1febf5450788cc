// Image files as drives: opening the image, finding its filesystem and walking its paths.
#include "platform/images/image_drive.h"

#include <sys/stat.h>

#include "base/text.h"
#include "platform/drives/drive_short_names.h"
#include "platform/drives/host_drives.h"
#include "platform/files/image_file_source.h"
#include "platform/images/fat_image.h"
#include "platform/images/gzip_image.h"
#include "platform/images/image_partition.h"
#include "platform/images/iso_image.h"

namespace velkor {

namespace {

// Serves the filesystem inside an image as a drive: DOS paths are turned into places on the
// volume, and those into listings and file contents. Each public call goes through ready first,
// which opens the image or notices that it changed; placeOf and list use volume_ unchecked and
// rely on that. list remembers where the subdirectories lie, so that a walk down the tree need not
// start from the root each time, and keeps its last listing for openFile.
bool isDots(const DirEntry& e) {
    return e.name.view() == "." || e.name.view() == "..";
}

} // namespace

std::shared_ptr<ByteSource> openImageFile(const std::string& hostPath) {
    std::shared_ptr<ByteSource> file = openHostFileSource(hostPath);
    // A gzip file that cannot be unpacked gives null; its packed bytes are not tried as an image.
    if (file && isGzip(*file))
        return gunzippedSource(*file);
    return file;
}

std::unique_ptr<ImageVolume> openImageVolume(const std::shared_ptr<ByteSource>& image) {
    if (!image)
        return nullptr;
    if (auto fat = openFatVolume(image))
        return fat;
    if (auto iso = openIsoVolume(image))
        return iso;
    // Last, a FAT volume inside a partition; openFatVolume takes a null source and gives null for
    // it.
    return openFatVolume(firstFatPartition(image));
}

std::string listedImageLabel(std::string_view stored) {
    // Upper-cased as the drive layer gives every label: mkfs.fat and genisoimage keep the case
    // they are given.
    std::string label =
        upperCp437Text(trimmedRight(stored.substr(0, std::min<std::size_t>(stored.size(), 11))));
    // The dot goes between the eighth and ninth characters: BACKUPDISK1 becomes BACKUPDI.SK1,
    // while GAMES stays as it is.
    if (label.size() > 8)
        label.insert(label.begin() + 8, '.');
    return label;
}

ImageDrive::ImageDrive(std::string hostPath) : hostPath_(std::move(hostPath)) {}

// hostPath_ stays empty, which tells ready that there is no file to watch. volume_ is made from
// the member image_, as the parameter has been moved from, so image_ must be initialised first.
ImageDrive::ImageDrive(std::shared_ptr<ByteSource> image)
    : image_(std::move(image)), volume_(openImageVolume(image_)) {}

bool ImageDrive::ready() {
    if (hostPath_.empty())
        return volume_ != nullptr;
    struct stat st {};
    const bool file = stat(hostPath_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // A size_ of -1 means that no file is known. An image that failed to open is remembered as
    // well: volume_ stays null and the file is not tried again until one of these values changes.
    if (file && size_ >= 0 && st.st_dev == device_ && st.st_ino == inode_ && st.st_size == size_ &&
        st.st_mtim.tv_sec == modified_.tv_sec && st.st_mtim.tv_nsec == modified_.tv_nsec)
        return volume_ != nullptr;
    // Another disk in the drive: nothing known of the old one holds.
    places_.clear();
    entered_.clear();
    lastValid_ = false;
    volume_.reset();
    image_.reset();
    size_ = -1;
    if (!file)
        return false;
    // Taken from the stat made before the opening, so a change in between shows up as a difference
    // at the next call.
    device_ = st.st_dev;
    inode_ = st.st_ino;
    size_ = st.st_size;
    modified_ = st.st_mtim;
    image_ = openImageFile(hostPath_);
    volume_ = openImageVolume(image_);
    return volume_ != nullptr;
}

int ImageDrive::findVolumeLabel(std::string& label) {
    label.clear();
    if (!ready())
        return DriveNotReady;
    label = listedImageLabel(volume_->label());
    return label.empty() ? DriveNoMoreFiles : DriveOk;
}

std::string ImageDrive::diskIdentity() {
    return ready() ? volume_->identity() : std::string();
}

std::int64_t ImageDrive::diskFree() {
    // On a FAT volume the first call reads through the whole table; the count is then kept for as
    // long as volume_ is.
    return ready() ? volume_->freeBytes() : 0;
}

std::int64_t ImageDrive::diskSize() {
    return ready() ? volume_->totalBytes() : 0;
}

int ImageDrive::placeOf(const std::string& dosPath, ImagePlace& place) {
    if (dosPath == "\\") {
        place = volume_->rootPlace();
        return DriveOk;
    }
    // Only the exact spelling is found here; another path is walked from the root below, comparing
    // names in upper case.
    if (auto it = places_.find(dosPath); it != places_.end()) {
        place = it->second;
        return DriveOk;
    }
    place = volume_->rootPlace();
    std::size_t start = 1;
    while (start < dosPath.size()) {
        const std::size_t end = dosPath.find('\\', start);
        const std::string component = upperCp437Text(dosPath.substr(start, end - start));
        start = end + 1;
        if (component.empty())
            continue;
        int code = volume_->readDirectory(place, scratch_, scratchPlaces_);
        // DriveNoMoreFiles is the success code: the directory was read to its end.
        if (code != DriveNoMoreFiles)
            return code;
        bool found = false;
        for (std::size_t i = 0; i < scratch_.size() && !found; ++i)
            if ((scratch_[i].attributes & AttrDirectory) && !isDots(scratch_[i]) &&
                upperCp437Text(scratch_[i].name.view()) == component) {
                place = scratchPlaces_[i];
                found = true;
            }
        if (!found)
            return DrivePathNotFound;
    }
    return DriveOk;
}

int ImageDrive::list(const std::string& dosPath, const ImagePlace& place,
                     std::vector<DirEntry>& entries) {
    // The old listing is given up before lastEntries_ is overwritten, so a failure below leaves
    // nothing for openFile to reuse. lastByName_ holds indexes into it and must go too.
    lastValid_ = false;
    lastByName_.clear();
    if (auto [at, first] = entered_.emplace(place.start, dosPath);
        !first && at->second != dosPath) {
        entries.clear();
        return DriveReadFault; // its own ancestor, or another directory's extent
    }
    int code = volume_->readDirectory(place, lastEntries_, lastPlaces_);
    if (code != DriveNoMoreFiles) {
        entries.clear();
        return code;
    }
    for (std::size_t i = 0; i < lastEntries_.size(); ++i) {
        const DirEntry& e = lastEntries_[i];
        if ((e.attributes & AttrDirectory) && !isDots(e)) {
            std::string child = dosPath;
            child += e.name.view();
            child += '\\';
            places_[std::move(child)] = lastPlaces_[i];
        }
    }
    lastDosPath_ = dosPath;
    lastValid_ = true;
    entries = lastEntries_;
    return DriveNoMoreFiles;
}

int ImageDrive::listDirectory(std::string_view dosPathIn, std::vector<DirEntry>& entries) {
    entries.clear();
    if (!ready())
        return DriveNotReady;
    const std::string dosPath = normalDosPath(dosPathIn);
    // Must come before list, which enters the root itself in entered_.
    if (dosPath == "\\") { // a new walk
        places_.clear();
        entered_.clear();
    }
    ImagePlace place;
    if (int code = placeOf(dosPath, place); code != DriveOk)
        return code;
    return list(dosPath, place, entries);
}

std::unique_ptr<ByteSource> ImageDrive::openFile(std::string_view dosPathIn,
                                                 std::string_view shortName) {
    if (!ready())
        return nullptr;
    const std::string dosPath = normalDosPath(dosPathIn);
    // ready has cleared lastValid_ if the image changed. Otherwise several files opened from one
    // directory cost a single reading of it.
    if (!lastValid_ || lastDosPath_ != dosPath) {
        ImagePlace place;
        if (placeOf(dosPath, place) != DriveOk ||
            list(dosPath, place, scratch_) != DriveNoMoreFiles)
            return nullptr;
    }
    // Built at the first opening after a listing; of two equal names, emplace keeps the first.
    if (lastByName_.empty())
        for (std::size_t i = 0; i < lastEntries_.size(); ++i)
            lastByName_.emplace(upperCp437Text(lastEntries_[i].name.view()), i);
    auto it = lastByName_.find(upperCp437Text(trimmedRight(shortName)));
    if (it == lastByName_.end() || (lastEntries_[it->second].attributes & AttrDirectory))
        return nullptr;
    // lastPlaces_ runs parallel to lastEntries_, so one index serves both.
    return volume_->openFile(lastPlaces_[it->second]);
}

} // namespace velkor
