// Fuzzes gzip-compressed images: unpacked with a bound far below the program's (so that a
// small input cannot take the fuzzer's memory), then, when that succeeds, the same bytes read
// as drive A:, which unpacks them itself, through the drive walk of the update.
#include <string_view>

#include "fuzz_image_walk.h"
#include "platform/files/byte_source.h"
#include "platform/images/gzip_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkor;
    MemoryByteSource packed(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!isGzip(packed) || !gunzippedSource(packed, std::int64_t{64} << 20))
        return 0;
    fuzzDriveWalk(data, size);
    return 0;
}
