// ISO 9660 volumes read from an image: the primary volume descriptor and its directories.
#pragma once

#include <memory>

#include "platform/files/byte_source.h"
#include "platform/images/image_volume.h"

namespace velkor {

// The volume of the CD image in source; null when sector 16 holds no volume descriptor or
// no primary one with a usable block size follows.
std::unique_ptr<ImageVolume> openIsoVolume(std::shared_ptr<ByteSource> source);

} // namespace velkor
