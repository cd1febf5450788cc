// Reading the boot sector, the FAT and the directories of a FAT volume in an image.
#include "platform/images/fat_image.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/disk_identity.h"
#include "platform/drives/drive_listing.h"
#include "platform/images/image_bytes.h"

namespace velkor {

namespace {

// A directory holds at most 65536 entries of 32 bytes: a longer chain is damaged, and
// bounding it ends a loop in the FAT after a few megabytes at most.
constexpr std::int64_t LargestDirectoryBytes = 65536 * 32;

struct FatGeometry {
    std::int64_t clusterBytes = 0;
    std::int64_t fatOffset = 0;
    std::int64_t rootOffset = 0; // the fixed root directory of FAT12 and FAT16
    std::int64_t rootBytes = 0;
    std::int64_t dataOffset = 0;
    std::uint32_t clusters = 0; // data clusters, numbered from 2
    int width = 12;
    std::uint32_t rootCluster = 0; // FAT32
    std::string bootLabel;
};

std::string trimmedField(const unsigned char* p, std::size_t n) {
    std::string s(reinterpret_cast<const char*>(p), n);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The long name that VFAT stores in the entries before a short one, gathered piece by piece
// (the last piece comes first) and given only to the short entry whose checksum it carries.
class LongNameParts {
  public:
    void add(const unsigned char* e) {
        const unsigned sequence = e[0] & 0x3Fu;
        if (e[0] & 0x40) {
            reset();
            checksum_ = e[13];
            expected_ = sequence;
        }
        if (sequence == 0 || sequence != expected_ || e[13] != checksum_) {
            reset(); // a piece out of order: the name is lost
            return;
        }
        static constexpr int offsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
        std::vector<std::uint16_t> piece;
        for (int at : offsets) {
            const std::uint16_t unit = le16(e + at);
            if (unit == 0 || unit == 0xFFFF)
                break;
            piece.push_back(unit);
        }
        units_.insert(units_.begin(), piece.begin(), piece.end());
        --expected_;
        done_ = expected_ == 0 && sequence == 1;
    }

    // The long name (UTF-8) for the short entry e, or empty when the pieces before it do
    // not belong to it; the pieces are used up either way.
    std::string takeFor(const unsigned char* e) {
        unsigned char sum = 0;
        for (int i = 0; i < 11; ++i)
            sum = static_cast<unsigned char>(((sum & 1) << 7) + (sum >> 1) + e[i]);
        std::string name;
        if (done_ && sum == checksum_)
            name = utf8(units_);
        reset();
        return name;
    }

    void reset() {
        units_.clear();
        expected_ = 0;
        done_ = false;
    }

  private:
    static std::string utf8(const std::vector<std::uint16_t>& units) {
        std::string out;
        for (std::size_t i = 0; i < units.size(); ++i) {
            std::uint32_t c = units[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
            else if (c >= 0xD800 && c < 0xE000)
                c = '?';
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | (c >> 18));
                out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

    std::vector<std::uint16_t> units_;
    unsigned char checksum_ = 0;
    unsigned expected_ = 0;
    bool done_ = false;
};

bool readGeometry(ByteSource& source, FatGeometry& g) {
    unsigned char b[512];
    if (source.readAt(0, b, sizeof b) != sizeof b)
        return false;
    if (b[0] != 0xEB && b[0] != 0xE9)
        return false;
    const std::uint32_t bps = le16(b + 11);
    const std::uint32_t spc = b[13];
    const std::uint32_t reserved = le16(b + 14);
    const std::uint32_t fats = b[16];
    const std::uint32_t rootEntries = le16(b + 17);
    const std::uint32_t total = le16(b + 19) ? le16(b + 19) : le32(b + 32);
    const std::uint32_t fatSectors = le16(b + 22) ? le16(b + 22) : le32(b + 36);
    const unsigned media = b[21];
    if ((bps != 512 && bps != 1024 && bps != 2048 && bps != 4096) || spc == 0 ||
        (spc & (spc - 1)) != 0 || reserved == 0 || fats == 0 || total == 0 || fatSectors == 0 ||
        (media != 0xF0 && media < 0xF8))
        return false;
    const std::int64_t rootSectors = (std::int64_t{rootEntries} * 32 + bps - 1) / bps;
    const std::int64_t firstData =
        std::int64_t{reserved} + std::int64_t{fats} * fatSectors + rootSectors;
    if (firstData >= total)
        return false;
    std::int64_t clusters = (total - firstData) / spc;
    if (clusters < 1)
        return false;
    // mkfs.fat -F 32 makes FAT32 of a small volume too: like fsck.fat and mtools, its fields
    // say so whatever the count of clusters (no FAT16 FAT size, no fixed root, a root cluster).
    const bool fat32Fields =
        le16(b + 22) == 0 && rootEntries == 0 && le32(b + 36) != 0 && le32(b + 44) >= 2;
    g.width = fat32Fields ? 32 : clusters < 4085 ? 12 : clusters < 65525 ? 16 : 32;
    if ((g.width == 32) != (rootEntries == 0))
        return false;
    // A FAT too small for the clusters leaves the clusters past it out of reach.
    const std::int64_t inFat = std::int64_t{fatSectors} * bps * 8 / g.width - 2;
    clusters = std::min(clusters, inFat);
    if (clusters < 1)
        return false;
    g.clusters = static_cast<std::uint32_t>(clusters);
    g.clusterBytes = std::int64_t{bps} * spc;
    g.fatOffset = std::int64_t{reserved} * bps;
    g.rootOffset = g.fatOffset + std::int64_t{fats} * fatSectors * bps;
    g.rootBytes = std::int64_t{rootEntries} * 32;
    g.dataOffset = firstData * bps;
    const unsigned char* extended = b + (g.width == 32 ? 0x40 : 0x24);
    if (g.width == 32)
        g.rootCluster = le32(b + 44);
    if (extended[2] == 0x29) {
        g.bootLabel = trimmedField(extended + 7, 11);
        if (g.bootLabel == "NO NAME")
            g.bootLabel.clear();
    }
    return true;
}

// The FAT, read through a window so that a chain (mostly in order) costs few reads.
class FatTable {
  public:
    FatTable(ByteSource& source, const FatGeometry& g) : source_(source), g_(g) {}

    // The entry of cluster; false when the FAT cannot be read there.
    bool next(std::uint32_t cluster, std::uint32_t& value) {
        const std::int64_t at =
            g_.width == 12 ? cluster + cluster / 2 : std::int64_t{cluster} * (g_.width / 8);
        unsigned char raw[4];
        if (!bytes(g_.fatOffset + at, g_.width == 32 ? 4 : 2, raw))
            return false;
        if (g_.width == 12)
            value = cluster & 1 ? le16(raw) >> 4 : le16(raw) & 0xFFFu;
        else if (g_.width == 16)
            value = le16(raw);
        else
            value = le32(raw) & 0x0FFFFFFFu;
        return true;
    }

    bool isEnd(std::uint32_t value) const {
        return value >= (g_.width == 12 ? 0xFF8u : g_.width == 16 ? 0xFFF8u : 0x0FFFFFF8u);
    }
    bool isCluster(std::uint32_t value) const { return value >= 2 && value - 2 < g_.clusters; }

  private:
    bool bytes(std::int64_t offset, std::size_t n, unsigned char* out) {
        if (offset < windowStart_ || offset + static_cast<std::int64_t>(n) >
                                         windowStart_ + static_cast<std::int64_t>(windowLength_)) {
            windowStart_ = offset;
            windowLength_ = source_.readAt(offset, window_.data(), window_.size());
            if (windowLength_ < n)
                return false;
        }
        std::copy_n(window_.data() + (offset - windowStart_), n, out);
        return true;
    }

    ByteSource& source_;
    const FatGeometry& g_;
    std::vector<unsigned char> window_ = std::vector<unsigned char>(1 << 16);
    std::int64_t windowStart_ = 0;
    std::size_t windowLength_ = 0;
};

// The bytes of a file: its clusters found once, read where they lie.
class FatFileSource : public ByteSource {
  public:
    FatFileSource(std::shared_ptr<ByteSource> image, std::vector<std::int64_t> clusterOffsets,
                  std::int64_t clusterBytes, std::int64_t size)
        : image_(std::move(image)), offsets_(std::move(clusterOffsets)),
          clusterBytes_(clusterBytes), size_(size) {}

    std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) override {
        std::size_t got = 0;
        auto* out = static_cast<unsigned char*>(buffer);
        while (got < n && position >= 0 && position < size_) {
            const std::size_t index = static_cast<std::size_t>(position / clusterBytes_);
            if (index >= offsets_.size())
                break; // the chain broke here
            const std::int64_t within = position % clusterBytes_;
            const std::int64_t left = std::min(clusterBytes_ - within, size_ - position);
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::int64_t>(left, std::int64_t(n - got)));
            const std::size_t arrived = image_->readAt(offsets_[index] + within, out + got, want);
            got += arrived;
            position += static_cast<std::int64_t>(arrived);
            if (arrived < want)
                break;
        }
        return got;
    }
    std::int64_t size() const override { return size_; }

  private:
    std::shared_ptr<ByteSource> image_;
    std::vector<std::int64_t> offsets_;
    std::int64_t clusterBytes_;
    std::int64_t size_;
};

class FatVolume : public ImageVolume {
  public:
    FatVolume(std::shared_ptr<ByteSource> source, const FatGeometry& g)
        : source_(std::move(source)), g_(g), fat_(*source_, g_) {}

    ImagePlace rootPlace() override {
        ImagePlace p;
        p.root = true;
        p.start = g_.width == 32 ? g_.rootCluster : 0;
        return p;
    }

    int readDirectory(const ImagePlace& place, std::vector<DirEntry>& entries,
                      std::vector<ImagePlace>& places) override {
        entries.clear();
        places.clear();
        if (!readDirectoryBytes(place, directory_)) {
            return DriveReadFault;
        }
        LongNameParts longName;
        for (std::size_t at = 0; at + 32 <= directory_.size(); at += 32) {
            const unsigned char* e = directory_.data() + at;
            if (e[0] == 0)
                break;
            if (e[0] != 0xE5 && (e[11] & 0x3F) == 0x0F) {
                longName.add(e);
                continue;
            }
            if (e[0] == 0xE5 || (e[11] & AttrVolumeLabel)) {
                longName.reset();
                continue; // deleted or the label
            }
            const std::string stored = longName.takeFor(e);
            DirEntry d;
            std::string name = trimmedField(e, 8);
            if (name.empty())
                continue;
            if (name[0] == '\x05')
                name[0] = '\xE5';
            std::string extension = trimmedField(e + 8, 3);
            if (!extension.empty())
                name += "." + extension;
            d.name = ShortString<12>(name);
            if (!stored.empty() && !sameNameButCase(name, stored))
                d.longName = stored;
            d.attributes =
                e[11] & (AttrReadOnly | AttrHidden | AttrSystem | AttrDirectory | AttrArchive);
            d.dateTime.value = (std::uint32_t{le16(e + 24)} << 16) | le16(e + 22);
            const std::uint32_t size = le32(e + 28);
            if (!(d.attributes & AttrDirectory))
                d.fullSize = size;
            d.size = heldToLimit(d.fullSize);
            ImagePlace p;
            p.start = le16(e + 26);
            if (g_.width == 32)
                p.start |= std::int64_t{le16(e + 20)} << 16;
            p.length = d.attributes & AttrDirectory ? 0 : size;
            entries.push_back(d);
            places.push_back(p);
        }
        return DriveNoMoreFiles;
    }

    std::string label() override {
        std::vector<unsigned char> root;
        if (readDirectoryBytes(rootPlace(), root)) {
            for (std::size_t at = 0; at + 32 <= root.size(); at += 32) {
                const unsigned char* e = root.data() + at;
                if (e[0] == 0)
                    break;
                if (e[0] == 0xE5 || (e[11] & 0x0F) == 0x0F || !(e[11] & AttrVolumeLabel))
                    continue;
                std::string stored = trimmedField(e, 11);
                if (!stored.empty() && stored[0] == '\x05')
                    stored[0] = '\xE5';
                return stored;
            }
        }
        return g_.bootLabel;
    }

    std::string identity() override { return fatIdentityOf(*source_); }

    std::int64_t freeBytes() override {
        if (freeClusters_ < 0) {
            std::int64_t count = 0;
            for (std::uint32_t c = 2; c - 2 < g_.clusters; ++c) {
                std::uint32_t value = 0;
                if (!fat_.next(c, value))
                    return 0;
                count += value == 0;
            }
            freeClusters_ = count;
        }
        return freeClusters_ * g_.clusterBytes;
    }

    std::int64_t totalBytes() override { return std::int64_t{g_.clusters} * g_.clusterBytes; }

    std::unique_ptr<ByteSource> openFile(const ImagePlace& place) override {
        // No chain is longer than the volume has clusters: a loop ends there.
        const std::int64_t needed = std::min<std::int64_t>(
            (place.length + g_.clusterBytes - 1) / g_.clusterBytes, g_.clusters);
        std::vector<std::uint32_t> chain;
        followChain(static_cast<std::uint32_t>(place.start), needed, chain);
        std::vector<std::int64_t> offsets;
        offsets.reserve(chain.size());
        for (std::uint32_t c : chain)
            offsets.push_back(clusterOffset(c));
        return std::make_unique<FatFileSource>(source_, std::move(offsets), g_.clusterBytes,
                                               place.length);
    }

  private:
    enum class ChainEnd { Ended, Damaged, Long };

    // The clusters of the chain from first into chain, at most most of them: Ended at its end
    // mark, Long when it goes on past most, Damaged where it leaves the volume, cannot be read
    // or comes back to a cluster it holds (a loop), the clusters before that kept.
    ChainEnd followChain(std::uint32_t first, std::int64_t most,
                         std::vector<std::uint32_t>& chain) {
        chain.clear();
        if (seen_.empty())
            seen_.resize(std::size_t{g_.clusters} + 2);
        ChainEnd end = ChainEnd::Damaged;
        for (std::uint32_t cluster = first; fat_.isCluster(cluster) && !seen_[cluster];) {
            if (static_cast<std::int64_t>(chain.size()) >= most) {
                end = ChainEnd::Long;
                break;
            }
            seen_[cluster] = true;
            chain.push_back(cluster);
            std::uint32_t value = 0;
            if (!fat_.next(cluster, value))
                break;
            if (fat_.isEnd(value)) {
                end = ChainEnd::Ended;
                break;
            }
            cluster = value;
        }
        for (std::uint32_t c : chain)
            seen_[c] = false;
        return end;
    }

    std::int64_t clusterOffset(std::uint32_t cluster) const {
        return g_.dataOffset + std::int64_t{cluster - 2} * g_.clusterBytes;
    }

    // The whole directory at place into bytes; false when its chain is damaged or it lies
    // past the end of the image.
    bool readDirectoryBytes(const ImagePlace& place, std::vector<unsigned char>& bytes) {
        bytes.clear();
        if (place.root && g_.width != 32) {
            bytes.resize(static_cast<std::size_t>(g_.rootBytes));
            return source_->readAt(g_.rootOffset, bytes.data(), bytes.size()) == bytes.size();
        }
        const std::int64_t most = (LargestDirectoryBytes + g_.clusterBytes - 1) / g_.clusterBytes;
        std::vector<std::uint32_t> chain;
        std::uint32_t cluster = static_cast<std::uint32_t>(place.start);
        if (place.start != cluster)
            return false;
        const ChainEnd end = followChain(cluster, most, chain);
        if (end != ChainEnd::Ended)
            return false;
        bytes.resize(chain.size() * static_cast<std::size_t>(g_.clusterBytes));
        std::size_t at = 0;
        for (std::uint32_t c : chain) {
            const std::size_t n = static_cast<std::size_t>(g_.clusterBytes);
            if (source_->readAt(clusterOffset(c), bytes.data() + at, n) != n)
                return false;
            at += n;
            // The end of the directory: what follows is never looked at.
            bool ended = false;
            for (std::size_t e = at - n; e < at; e += 32)
                if (bytes[e] == 0) {
                    ended = true;
                    break;
                }
            if (ended) {
                bytes.resize(at);
                break;
            }
        }
        return true;
    }

    std::shared_ptr<ByteSource> source_;
    FatGeometry g_;
    FatTable fat_;
    std::vector<unsigned char> directory_;
    std::int64_t freeClusters_ = -1;
    std::vector<bool> seen_; // the clusters of the chain being followed
};

} // namespace

std::unique_ptr<ImageVolume> openFatVolume(std::shared_ptr<ByteSource> source) {
    FatGeometry g;
    if (!source || !readGeometry(*source, g))
        return nullptr;
    return std::make_unique<FatVolume>(std::move(source), g);
}

} // namespace velkor
