// The archive frame's primitives: positioned reads, members and comments.
#include "archives/archive_frame.h"

#include <algorithm>
#include <string_view>

#include "catalog/catalog.h"
#include "platform/files/byte_source.h"

namespace velkor {

namespace {

// Bytes are compared as unsigned, so codes from 128 up stay as they are; as negative chars they
// would count as below 32 and be blanked. The loop runs after the resize, so it covers all 40
// places and not just the n bytes given.
ShortString<40> commentLine(const char* bytes, std::size_t n) {
    ShortString<40> text(std::string_view(bytes, n));
    text.resize(40);
    for (std::size_t i = 0; i < 40; ++i)
        if (static_cast<unsigned char>(text[i]) < 32)
            text[i] = ' ';
    return text;
}

} // namespace

ArchiveReading::ArchiveReading(ByteSource& source, FileRec& archive, std::size_t memberLimit)
    : source_(source), archive_(archive), memberLimit_(memberLimit) {}

// Up to n bytes at position; never reads outside the archive or the buffer.
std::size_t ArchiveReading::readAt(std::int64_t position, void* buffer, std::size_t n) {
    ++steps_;
    // The size is asked anew at each read. Comparing n with size - position, not position + n with
    // size, cannot overflow, since position is already known to lie between 0 and size.
    std::int64_t size = source_.size();
    if (failed_ || position < 0 || position >= size || n == 0)
        return 0;
    n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(n), size - position));
    return std::min(n, source_.readAt(position, buffer, n));
}

bool ArchiveReading::readExact(void* buffer, std::size_t n) {
    return readExactKeeping(buffer, n, n);
}

bool ArchiveReading::readExactKeeping(void* buffer, std::size_t keep, std::size_t n) {
    keep = std::min(keep, n);
    std::size_t got = readAt(position_, buffer, keep);
    position_ += static_cast<std::int64_t>(got);
    // With keep 13, n 20 and 15 bytes left, 13 are stored, rest is 7 and there is 2: got becomes
    // 15, the position stands at the end, and the reading fails.
    if (got == keep && n > keep) {
        // The rest only has to be there: it is stepped over, not read.
        std::int64_t rest = static_cast<std::int64_t>(n - keep);
        std::int64_t there = std::max<std::int64_t>(0, std::min(rest, source_.size() - position_));
        position_ += there;
        got += static_cast<std::size_t>(there);
    }
    if (got < n) {
        archiveReadError();
        return false;
    }
    return true;
}

std::size_t ArchiveReading::readAvailable(void* buffer, std::size_t n) {
    std::size_t got = readAt(position_, buffer, n);
    position_ += static_cast<std::int64_t>(got);
    return got;
}

void ArchiveReading::seekArchive(std::int64_t position) {
    ++steps_;
    position_ = position;
}

std::int64_t ArchiveReading::archiveFileSize() const {
    return source_.size();
}

std::int64_t ArchiveReading::archiveEnd() const {
    // memberSize caps sizes at this value, so here the record can't tell the real end; for a
    // source of 3,000,000,000 bytes that number is returned.
    if (archive_.size == 2147483647)
        return std::max<std::int64_t>(source_.size(), archive_.size);
    return archive_.size;
}

void ArchiveReading::archiveReadError() {
    failed_ = true;
}

FileRec* ArchiveReading::newMember() {
    ++steps_;
    if (appended_.size() >= memberLimit_) {
        archiveReadError();
        return nullptr;
    }
    FileRec* member = newFileRec();
    member->state = Added;
    // Blank until the reader names it: a name cut off by a failed read stays blank.
    member->name = padded<12>("");
    // The member joins the chain before the reader fills it in, so a reading that fails halfway
    // leaves it owned by the archive. The vector's last entry gives the tail without walking the
    // chain.
    if (appended_.empty())
        archive_.firstMember = member;
    else
        appended_.back()->next = member;
    appended_.push_back(member);
    catalog.currentMember = member;
    return member;
}

FileRec* ArchiveReading::appendedMember(std::size_t n) const {
    ++steps_;
    // Testing n >= 1 first keeps n - 1 from wrapping round for 0.
    return n >= 1 && n <= appended_.size() ? appended_[n - 1] : nullptr;
}

bool ArchiveReading::readComment(std::int64_t position, std::size_t length, FileRec& record) {
    // A second comment for the same record would break its description's shape.
    if (record.description)
        return true;
    seekArchive(position);
    length = std::min<std::size_t>(length, 255);
    DescLine* last = nullptr;
    // A length of 100 gives pieces of 40, 40 and 20; a length of 0 adds no line and leaves the
    // description null. Each line is linked before its bytes are read, so after a short read the
    // record still owns it, holding what arrived.
    while (length > 0) {
        DescLine* line = newDescLine();
        if (last)
            last->next = line;
        else
            record.description = line;
        last = line;
        catalog.currentDescLine = line;
        char piece[40];
        std::size_t n = std::min<std::size_t>(length, 40);
        std::size_t got = readAt(position_, piece, n);
        position_ += static_cast<std::int64_t>(got);
        line->text = commentLine(piece, got);
        if (got < n) {
            archiveReadError();
            return false;
        }
        length -= n;
    }
    return true;
}

ShortString<12> memberNameFromCounted(const void* bytes, std::size_t count) {
    return padded<12>(
        std::string_view(static_cast<const char*>(bytes), std::min<std::size_t>(count, 12)));
}

ShortString<12> memberNameFromFixed(const void* field13) {
    const char* field = static_cast<const char*>(field13);
    std::size_t n = 0;
    // The bound is tested before the byte, so a field without a 0 is read no further than its
    // twelfth byte. "MAIN.C" followed by a 0 gives n = 6 and six blanks.
    while (n < 12 && field[n] != 0)
        ++n;
    return padded<12>(std::string_view(field, n));
}

std::int32_t memberSize(std::uint64_t size) {
    // The cap comes before the cast: 4294967295 becomes 2147483647, not -1.
    return static_cast<std::int32_t>(std::min<std::uint64_t>(size, 2147483647u));
}

} // namespace velkor
