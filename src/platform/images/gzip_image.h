// Gzip-compressed images: recognised by their magic bytes and unpacked into memory once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/byte_source.h"

namespace velkor {

// The largest image unpacked from gzip: a CD image fits, a runaway stream does not.
inline constexpr std::int64_t LargestGunzippedImage = std::int64_t{1} << 30;

// True when the source starts with the gzip magic bytes.
bool isGzip(ByteSource& source);

// The unpacked bytes of the gzip stream in source (several members one after another are one
// stream, as gzip itself reads them), held in memory; null when the stream is damaged, cut
// short, or unpacks to more than limit bytes.
std::unique_ptr<ByteSource> gunzippedSource(ByteSource& source,
                                            std::int64_t limit = LargestGunzippedImage);

// Bytes held in memory as a source.
std::unique_ptr<ByteSource> memorySource(std::string bytes);

} // namespace velkor
