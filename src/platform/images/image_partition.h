// The partition table of a hard-disk image: where its first FAT partition lies.
#pragma once

#include <memory>

#include "platform/files/byte_source.h"

namespace velkor {

// The first primary partition of a FAT type in the master boot record of image, as a source
// of its own; null when sector 0 is no partition table or holds no FAT partition that starts
// inside the image.
std::shared_ptr<ByteSource> firstFatPartition(const std::shared_ptr<ByteSource>& image);

} // namespace velkor
