// Sizes past 2 GB: the full sizes of the few files and members that the 32-bit field cannot
// hold, and the used and free space of volumes.
#include <unordered_map>

#include "catalog/records.h"

namespace velkor {

namespace {

// Only records whose size field holds LargestSize have an entry, so a catalogue without
// big files keeps this empty and every look-up is skipped.
std::unordered_map<const FileRec*, std::int64_t>& wideSizes() {
    static std::unordered_map<const FileRec*, std::int64_t> sizes;
    return sizes;
}

std::int64_t wideOr(std::int32_t field, std::int64_t wide) {
    return field < LargestSize ? field : std::max(wide, LargestSize);
}

} // namespace

std::int64_t fileSize(const FileRec& file) {
    if (file.size < LargestSize)
        return file.size;
    auto& sizes = wideSizes();
    auto found = sizes.find(&file);
    return found == sizes.end() ? LargestSize : found->second;
}

void setFileSize(FileRec& file, std::int64_t bytes) {
    file.size = heldToLimit(bytes);
    if (bytes > LargestSize)
        wideSizes()[&file] = bytes;
    else
        forgetFileSize(&file);
}

void forgetFileSize(const FileRec* file) {
    auto& sizes = wideSizes();
    if (!sizes.empty())
        sizes.erase(file);
}

std::size_t wideFileSizeCount() {
    return wideSizes().size();
}

std::int64_t usedSpace(const VolumeRec& volume) {
    return wideOr(volume.usedBytes, volume.wideUsedBytes);
}

std::int64_t freeSpace(const VolumeRec& volume) {
    return wideOr(volume.freeBytes, volume.wideFreeBytes);
}

void setVolumeSpace(VolumeRec& volume, std::int64_t used, std::int64_t free) {
    used = std::max<std::int64_t>(used, 0);
    free = std::max<std::int64_t>(free, 0);
    volume.usedBytes = heldToLimit(used);
    volume.freeBytes = heldToLimit(free);
    volume.wideUsedBytes = used;
    volume.wideFreeBytes = free;
}

} // namespace velkor
