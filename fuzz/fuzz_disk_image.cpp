// Fuzzes the disk image readers (FAT12/16/32, MBR partitions, ISO 9660) as a drive: the
// label, the identity, the space, every directory and every file's bytes, bounded, never a
// hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"
#include "platform/files/byte_source.h"
#include "platform/images/image_drive.h"

using namespace velkor;

namespace {

void walk(ImageDrive& drive, const std::string& path, int depth, int& budget) {
    std::vector<DirEntry> entries;
    if (depth > 8 || drive.listDirectory(path, entries) != DriveNoMoreFiles)
        return;
    for (const DirEntry& e : entries) {
        if (--budget < 0)
            return;
        std::string name = e.name.str();
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name == "." || name == "..")
            continue;
        if (e.attributes & AttrDirectory) {
            walk(drive, path + name + "\\", depth + 1, budget);
        } else if (std::unique_ptr<ByteSource> file = drive.openFile(path, name)) {
            char buffer[4096];
            for (std::int64_t at = 0; at < file->size() && at < (1 << 20); at += sizeof buffer)
                if (file->readAt(at, buffer, sizeof buffer) == 0)
                    break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = std::make_shared<MemoryByteSource>(
        std::string_view(reinterpret_cast<const char*>(data), size));
    ImageDrive drive(image);
    std::string label;
    drive.findVolumeLabel(label);
    drive.diskIdentity();
    drive.diskFree();
    drive.diskSize();
    int budget = 2000;
    walk(drive, "\\", 0, budget);
    return 0;
}
