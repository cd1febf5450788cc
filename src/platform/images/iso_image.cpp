// Reading the primary directory tree of an ISO 9660 image as DOS saw it.
#include "platform/images/iso_image.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/utf8.h"
#include "platform/disk_identity.h"
#include "platform/drives/drive_listing.h"
#include "platform/drives/drive_short_names.h"
#include "platform/files/image_file_source.h"
#include "platform/images/image_bytes.h"

namespace velkor {

namespace {

constexpr std::int64_t SectorBytes = 2048;
// The continuation areas (CE) followed for one name: a chain longer than this loops.
constexpr int MostContinuations = 8;

// Reads the System Use entries in area[at, end): the NM pieces are appended to name; a CE
// entry is left in next (its area's offset in the image and its length). False at ST.
bool systemUseEntries(const unsigned char* area, std::size_t at, std::size_t end,
                      std::int64_t blockBytes, std::string& name, std::int64_t& nextStart,
                      std::int64_t& nextLength) {
    while (at + 4 <= end) {
        const std::size_t entryLength = area[at + 2];
        if (entryLength < 4 || at + entryLength > end)
            break;
        const unsigned char* e = area + at;
        if (e[0] == 'N' && e[1] == 'M' && entryLength >= 5 && !(e[4] & 0x06))
            name.append(reinterpret_cast<const char*>(e + 5), entryLength - 5);
        else if (e[0] == 'C' && e[1] == 'E' && entryLength >= 28) {
            nextStart = std::int64_t{le32(e + 4)} * blockBytes + le32(e + 12);
            nextLength = le32(e + 20);
        } else if (e[0] == 'S' && e[1] == 'T')
            return false;
        at += entryLength;
    }
    return true;
}

// The Rock Ridge name (NM entries) in the system use area of a directory record and the
// continuation areas it leads to, or empty. A continuation that leaves the image, is longer
// than a sector or comes round again ends the name where it stands.
std::string rockRidgeName(ByteSource& image, std::int64_t blockBytes, const unsigned char* r,
                          std::size_t length, std::size_t nameLength) {
    std::string name;
    std::int64_t nextStart = -1, nextLength = 0;
    bool more = systemUseEntries(r, 33 + nameLength + (nameLength % 2 == 0 ? 1 : 0), length,
                                 blockBytes, name, nextStart, nextLength);
    std::vector<std::int64_t> visited;
    unsigned char area[SectorBytes];
    while (more && nextStart >= 0 && static_cast<int>(visited.size()) < MostContinuations) {
        if (nextLength <= 0 || nextLength > SectorBytes ||
            std::find(visited.begin(), visited.end(), nextStart) != visited.end())
            break;
        visited.push_back(nextStart);
        const std::size_t n = static_cast<std::size_t>(nextLength);
        if (image.readAt(nextStart, area, n) != n)
            break;
        nextStart = -1;
        more = systemUseEntries(area, 0, n, blockBytes, name, nextStart, nextLength);
    }
    return name;
}

// Far more than any real directory holds; a larger extent is damage, not data.
constexpr std::int64_t LargestDirectoryBytes = 16 << 20;
// The descriptors past sector 16 looked at for the primary one.
constexpr int MostDescriptors = 32;

std::int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return std::int64_t{era} * 146097 + doe - 719468;
}

// The recording date of a directory record (local time at the given offset from Greenwich)
// as the packed local date of this machine; 0 when the fields are no date.
PackedDateTime recordingDate(const unsigned char* d) {
    const int year = 1900 + d[0], month = d[1], day = d[2], hour = d[3], minute = d[4],
              second = d[5];
    const int offset = static_cast<signed char>(d[6]); // quarters of an hour
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 ||
        offset < -48 || offset > 52)
        return PackedDateTime{};
    std::int64_t t = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    t -= std::int64_t{offset} * 15 * 60;
    return packedFileTime(static_cast<std::time_t>(t));
}

// A Joliet name (UCS-2, or UTF-16, big-endian) as UTF-8, without its version.
std::string jolietName(const unsigned char* r, std::size_t n) {
    std::string name;
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        char32_t u = static_cast<char32_t>(r[i] << 8 | r[i + 1]);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < n) {
            const char32_t low = static_cast<char32_t>(r[i + 2] << 8 | r[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (u == ';')
            break;
        appendUtf8(name, u);
    }
    return name;
}

// The ISO level 1 form of a name as genisoimage makes it, for as many characters as the
// ISO name has: capitals, digits and "_" for everything else.
bool mayBeIsoFormOf(std::string_view iso, std::string_view longName) {
    if (iso.empty() || longName.size() < iso.size())
        return false;
    for (std::size_t i = 0; i < iso.size(); ++i) {
        char c = longName[i];
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (iso[i] != (plain ? c : '_'))
            return false;
    }
    return true;
}

struct JolietRecord {
    std::string name;
    bool directory = false;
    ImagePlace place;
    bool taken = false;
    std::int64_t firstFile = -1; // of a directory: the extent of its first file, once read
};

std::string dosName(std::string_view stored) {
    if (std::size_t semicolon = stored.find(';'); semicolon != std::string_view::npos)
        stored = stored.substr(0, semicolon);
    if (!stored.empty() && stored.back() == '.')
        stored.remove_suffix(1);
    return std::string(stored);
}

class IsoVolume : public ImageVolume {
  public:
    IsoVolume(std::shared_ptr<ByteSource> source, std::int64_t blockBytes, std::int64_t blocks,
              ImagePlace root, std::string label, const ImagePlace* jolietRoot)
        : source_(std::move(source)), blockBytes_(blockBytes), blocks_(blocks), root_(root),
          label_(std::move(label)) {
        if (jolietRoot)
            jolietOf_[root.start] = *jolietRoot;
    }

    ImagePlace rootPlace() override { return root_; }

    int readDirectory(const ImagePlace& place, std::vector<DirEntry>& entries,
                      std::vector<ImagePlace>& places) override {
        entries.clear();
        places.clear();
        if (!readDirectoryRecords(place, entries, places)) {
            entries.clear();
            places.clear();
            return DriveReadFault;
        }
        return DriveNoMoreFiles;
    }

    std::string label() override { return label_; }
    std::string identity() override { return isoIdentityOf(*source_); }
    std::int64_t freeBytes() override { return 0; }
    std::int64_t totalBytes() override { return blocks_ * blockBytes_; }

    std::unique_ptr<ByteSource> openFile(const ImagePlace& place) override {
        return sliceOf(source_, place.start, place.length);
    }

  private:
    // The records of the Joliet directory at place: names, kinds and places. False when the
    // directory cannot be read; the primary names then stand alone.
    bool readJolietRecords(const ImagePlace& place, std::vector<JolietRecord>& records) {
        records.clear();
        if (place.start < 0 || place.length < 0 || place.length > LargestDirectoryBytes ||
            place.start + place.length > source_->size())
            return false;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(place.length));
        if (source_->readAt(place.start, bytes.data(), bytes.size()) != bytes.size())
            return false;
        for (std::size_t at = 0; at < bytes.size();) {
            const unsigned char* r = bytes.data() + at;
            const std::size_t length = r[0];
            if (length == 0) {
                at = (at / SectorBytes + 1) * SectorBytes;
                continue;
            }
            const std::size_t nameLength = length >= 33 ? r[32] : 0;
            if (length < 34 || at + length > bytes.size() || 33 + nameLength > length)
                return false;
            at += length;
            const unsigned flags = r[25];
            if ((flags & 0x84) || (nameLength == 1 && r[33] <= 1))
                continue; // a part of a file, an associated file, "." or ".."
            JolietRecord j;
            j.name = jolietName(r + 33, nameLength);
            j.directory = (flags & 0x02) != 0;
            j.place.start = (std::int64_t{le32(r + 2)} + r[1]) * blockBytes_;
            j.place.length = le32(r + 10);
            records.push_back(std::move(j));
        }
        return true;
    }

    // Where the first file of the directory at place starts (the files of both trees share
    // their extents, the directories do not); -1 for a directory without a file.
    std::int64_t firstFileOf(const ImagePlace& place) {
        std::vector<JolietRecord> records;
        if (!readJolietRecords(place, records))
            return -1;
        std::int64_t first = -1;
        for (const JolietRecord& r : records)
            if (!r.directory && r.place.length > 0 && (first < 0 || r.place.start < first))
                first = r.place.start;
        return first;
    }

    // The Joliet name of each entry of the primary directory at place (empty where none is
    // known): a file is the Joliet record of the same extent; a subdirectory, whose Joliet
    // extent is its own, the Joliet subdirectory whose first file is its first file, else the
    // one its ISO name may be a form of, else the last one left. The Joliet places of the
    // subdirectories are kept for their turn.
    void giveJolietNames(const ImagePlace& place, const std::vector<DirEntry>& entries,
                         const std::vector<ImagePlace>& places) {
        auto it = jolietOf_.find(place.start);
        if (it == jolietOf_.end() || !readJolietRecords(it->second, joliet_))
            return;
        std::unordered_map<std::int64_t, JolietRecord*> files;
        for (JolietRecord& j : joliet_)
            if (!j.directory)
                files[j.place.start] = files.count(j.place.start) ? nullptr : &j;
        std::size_t next = 0;
        // The primary subdirectories left without one: entry index and name index.
        std::vector<std::pair<std::size_t, std::size_t>> dirs;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const DirEntry& d = entries[i];
            if (d.name.view() == "." || d.name.view() == "..")
                continue;
            const std::size_t n = next++;
            if (!(d.attributes & AttrDirectory)) {
                auto f = files.find(places[i].start);
                if (f != files.end() && f->second && places[i].length > 0)
                    jolietNames_[n] = f->second->name;
                continue;
            }
            JolietRecord* match = nullptr;
            if (const std::int64_t first = firstFileOf(places[i]); first >= 0)
                for (JolietRecord& j : joliet_)
                    if (j.directory && !j.taken &&
                        (j.firstFile >= 0 ? j.firstFile : (j.firstFile = firstFileOf(j.place))) ==
                            first)
                        match = &j;
            for (JolietRecord& j : joliet_)
                if (!match && j.directory && !j.taken && mayBeIsoFormOf(names_[n], j.name)) {
                    match = &j;
                    for (JolietRecord& other : joliet_) // two that may be: neither
                        if (&other != &j && other.directory && !other.taken &&
                            mayBeIsoFormOf(names_[n], other.name))
                            match = nullptr;
                    break;
                }
            if (match) {
                match->taken = true;
                jolietNames_[n] = match->name;
                jolietOf_[places[i].start] = match->place;
            } else {
                dirs.emplace_back(i, n);
            }
        }
        std::vector<JolietRecord*> leftDirs;
        for (JolietRecord& j : joliet_)
            if (j.directory && !j.taken)
                leftDirs.push_back(&j);
        if (dirs.size() == 1 && leftDirs.size() == 1) {
            jolietOf_[places[dirs[0].first].start] = leftDirs[0]->place;
            jolietNames_[dirs[0].second] = leftDirs[0]->name;
        }
    }

    bool readDirectoryRecords(const ImagePlace& place, std::vector<DirEntry>& entries,
                              std::vector<ImagePlace>& places) {
        // Every directory holds at least its own record and its parent's.
        if (place.start < 0 || place.length < 68 || place.length > LargestDirectoryBytes ||
            place.start + place.length > source_->size())
            return false;
        bytes_.resize(static_cast<std::size_t>(place.length));
        if (source_->readAt(place.start, bytes_.data(), bytes_.size()) != bytes_.size())
            return false;
        names_.clear();
        hostNames_.clear();
        std::int64_t pendingLength = 0;
        std::int64_t pendingStart = -1;
        const std::size_t end = bytes_.size();
        std::size_t at = 0;
        while (at < end) {
            const unsigned char* r = bytes_.data() + at;
            const std::size_t length = r[0];
            if (length == 0) { // the rest of this sector is padding
                at = (at / SectorBytes + 1) * SectorBytes;
                continue;
            }
            // A record lies whole inside its sector and holds its name.
            if (length < 34 || at + length > end || at % SectorBytes + length > SectorBytes ||
                33 + std::size_t{r[32]} > length)
                return false;
            const std::size_t nameLength = r[32];
            at += length;
            const unsigned flags = r[25];
            const std::int64_t start = (std::int64_t{le32(r + 2)} + r[1]) * blockBytes_;
            const std::int64_t size = le32(r + 10);
            if (flags & 0x80) { // one extent of several of one file: the last one names it
                if (pendingStart < 0)
                    pendingStart = start;
                pendingLength += size;
                continue;
            }
            ImagePlace p;
            p.start = pendingStart >= 0 ? pendingStart : start;
            p.length = size + pendingLength;
            pendingStart = -1;
            pendingLength = 0;
            if (flags & 0x04)
                continue; // an associated file
            std::string_view stored(reinterpret_cast<const char*>(r + 33), nameLength);
            const bool dot = nameLength == 1 && (r[33] == 0 || r[33] == 1);
            if (dot && place.root)
                continue;
            std::string name = dot ? std::string() : dosName(stored);
            if (!dot && (name.empty() || name == "." || name == ".."))
                continue; // no name left to list it by
            DirEntry d;
            d.attributes = static_cast<std::uint8_t>((flags & 0x02 ? AttrDirectory : 0) |
                                                     (flags & 0x01 ? AttrHidden : 0));
            d.dateTime = recordingDate(r + 18);
            if (!(d.attributes & AttrDirectory))
                d.fullSize = p.length;
            d.size = heldToLimit(d.fullSize);
            if (dot)
                d.name = r[33] == 0 ? "." : "..";
            else {
                names_.push_back(std::move(name));
                hostNames_.push_back(rockRidgeName(*source_, blockBytes_, r, length, nameLength));
            }
            entries.push_back(d);
            places.push_back(p);
        }
        jolietNames_.assign(names_.size(), std::string());
        giveJolietNames(place, entries, places);
        // Names that do not fit 8.3 (longer ISO levels) get short names, unique in the folder.
        std::vector<std::string_view> views(names_.begin(), names_.end());
        makeShortNames(views, shortNames_);
        std::size_t next = 0;
        for (DirEntry& d : entries)
            if (d.name.view() != "." && d.name.view() != "..") {
                d.name = shortNames_[next];
                // Rock Ridge first, the host's own; then Joliet; then the ISO name itself.
                const std::string& full = !hostNames_[next].empty()     ? hostNames_[next]
                                          : !jolietNames_[next].empty() ? jolietNames_[next]
                                                                        : names_[next];
                if (!sameNameButCase(d.name.view(), full))
                    d.longName = full;
                ++next;
            }
        return true;
    }

    std::shared_ptr<ByteSource> source_;
    std::int64_t blockBytes_;
    std::int64_t blocks_;
    ImagePlace root_;
    std::string label_;
    std::vector<unsigned char> bytes_;
    std::vector<std::string> names_;
    std::vector<std::string> hostNames_;   // the Rock Ridge names, empty where there is none
    std::vector<std::string> jolietNames_; // the Joliet names, empty where none is known
    std::vector<JolietRecord> joliet_;
    // The Joliet directory of each primary directory known so far, by its extent's start.
    std::unordered_map<std::int64_t, ImagePlace> jolietOf_;
    std::vector<ShortString<12>> shortNames_;
};

} // namespace

std::unique_ptr<ImageVolume> openIsoVolume(std::shared_ptr<ByteSource> source) {
    if (!source)
        return nullptr;
    unsigned char d[SectorBytes];
    ImagePlace joliet;
    bool hasJoliet = false;
    // The Joliet descriptor (type 2 with a UCS-2 escape sequence) comes after the primary
    // one, so the descriptors are looked at up to their end first.
    for (int i = 0; i < MostDescriptors; ++i) {
        if (source->readAt((16 + i) * SectorBytes, d, sizeof d) != sizeof d ||
            std::memcmp(d + 1, "CD001", 5) != 0 || d[0] == 255)
            break;
        if (d[0] == 2 && d[88] == '%' && d[89] == '/' &&
            (d[90] == '@' || d[90] == 'C' || d[90] == 'E') && le16(d + 128) > 0) {
            const unsigned char* root = d + 156;
            joliet.start = (std::int64_t{le32(root + 2)} + root[1]) * le16(d + 128);
            joliet.length = le32(root + 10);
            joliet.root = true;
            hasJoliet = true;
        }
    }
    for (int i = 0; i < MostDescriptors; ++i) {
        if (source->readAt((16 + i) * SectorBytes, d, sizeof d) != sizeof d ||
            std::memcmp(d + 1, "CD001", 5) != 0 || d[0] == 255)
            return nullptr;
        if (d[0] != 1)
            continue;
        const std::int64_t blockBytes = le16(d + 128);
        if (blockBytes != 512 && blockBytes != 1024 && blockBytes != 2048)
            return nullptr;
        const unsigned char* root = d + 156;
        ImagePlace place;
        place.root = true;
        place.start = (std::int64_t{le32(root + 2)} + root[1]) * blockBytes;
        place.length = le32(root + 10);
        std::string label(reinterpret_cast<const char*>(d + 40), 32);
        while (!label.empty() && (label.back() == ' ' || label.back() == '\0'))
            label.pop_back();
        return std::make_unique<IsoVolume>(std::move(source), blockBytes, le32(d + 80), place,
                                           std::move(label), hasJoliet ? &joliet : nullptr);
    }
    return nullptr;
}

} // namespace velkor
