// FAT12, FAT16 and FAT32 volumes read from an image, directory structures only.
#pragma once

#include <memory>

#include "platform/files/byte_source.h"
#include "platform/images/image_volume.h"

namespace velkor {

// The volume whose boot sector starts the source; null when the boot sector holds no
// usable FAT parameter block (sizes that are no powers of two, no sectors per cluster, a
// data area that starts past the volume's end, ...).
std::unique_ptr<ImageVolume> openFatVolume(std::shared_ptr<ByteSource> source);

} // namespace velkor
