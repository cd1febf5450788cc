// Unpacking gzip images into memory with zlib.
#include "platform/images/gzip_image.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace velkor {

namespace {

// Inflates a gzip image in 64 KB steps into one string and hands it out as a byte source, so that
// a reader can seek in it as in a plain file. gunzippedSource pulls the input through an Inflater,
// member after member, and moves the finished string into memorySource. A failure on the way gives
// null, so no partly unpacked image gets out.
class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
    std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) override {
        // Checked before the cast and the subtraction below, which would wrap round otherwise. Of
        // 10 bytes, a read of 4 at position 8 gives 2.
        if (position < 0 || position >= size())
            return 0;
        std::size_t at = static_cast<std::size_t>(position);
        n = std::min(n, bytes_.size() - at);
        std::memcpy(buffer, bytes_.data() + at, n);
        return n;
    }
    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }

  private:
    std::string bytes_;
};

// Ends the zlib stream however the unpacking leaves.
struct Inflater {
    z_stream z{};
    bool ready = false;
    // With 16 added, zlib expects a gzip header and trailer and checks each member's CRC and
    // length itself.
    Inflater() { ready = inflateInit2(&z, 16 + MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ready)
            inflateEnd(&z);
    }
    // A copy would call inflateEnd on the same zlib state a second time.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

} // namespace

bool isGzip(ByteSource& source) {
    unsigned char magic[2] = {};
    return source.readAt(0, magic, 2) == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
}

std::unique_ptr<ByteSource> gunzippedSource(ByteSource& source, std::int64_t limit) {
    Inflater inflater;
    if (!inflater.ready)
        return nullptr;
    z_stream& z = inflater.z;
    std::vector<unsigned char> in(1 << 16);
    std::string out;
    std::vector<unsigned char> chunk(1 << 16);
    std::int64_t position = 0;
    const std::int64_t total = source.size();
    bool memberEnded = false;
    for (;;) {
        if (z.avail_in == 0) {
            if (position >= total)
                break;
            std::size_t got = source.readAt(position, in.data(), in.size());
            // Bytes should be left, so this is a failed read and not the end.
            if (got == 0)
                return nullptr;
            position += static_cast<std::int64_t>(got);
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(got);
        }
        if (memberEnded) {
            // Another member follows only when its magic does; anything else is padding.
            if (z.avail_in < 2 && position < total) {
                // Keep the partial magic and read on.
                std::memmove(in.data(), z.next_in, z.avail_in);
                // The one byte left now stands at the front of in: up to 65535 more go in after
                // it, and next_in goes back to the start.
                std::size_t kept = z.avail_in;
                std::size_t got = source.readAt(position, in.data() + kept, in.size() - kept);
                position += static_cast<std::int64_t>(got);
                z.next_in = in.data();
                z.avail_in = static_cast<uInt>(kept + got);
            }
            if (z.avail_in < 2 || z.next_in[0] != 0x1F || z.next_in[1] != 0x8B)
                break;
            // The two magic bytes stay in next_in, as inflate reads the whole header again.
            if (inflateReset(&z) != Z_OK)
                return nullptr;
            memberEnded = false;
        }
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        int r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END)
            return nullptr;
        std::size_t produced = chunk.size() - z.avail_out;
        // Tested before the append, so out never grows past limit; exactly limit bytes are still
        // accepted.
        if (static_cast<std::int64_t>(out.size() + produced) > limit)
            return nullptr;
        out.append(reinterpret_cast<const char*>(chunk.data()), produced);
        if (r == Z_STREAM_END)
            memberEnded = true;
        else if (produced == 0 && z.avail_in == 0 && position >= total)
            return nullptr; // cut short
    }
    // The input ran out inside a member, or the source was empty.
    if (!memberEnded)
        return nullptr;
    return memorySource(std::move(out));
}

std::unique_ptr<ByteSource> memorySource(std::string bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

} // namespace velkor
