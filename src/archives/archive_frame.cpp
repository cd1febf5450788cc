// The archive frame's primitives: opening, positioned reads, members and comments.
#include "archives/archive_frame.h"

#include "archives/archive_contents.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/fatal_error.h"
#include "catalog/catalog.h"
#include "platform/drives.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "update/scan_position.h"

namespace velkor {

ArchiveReading archiveReading;

namespace {

// Where the bytes of the archive come from: the file, or (for tests) bytes in memory.
struct ArchiveSource {
    std::FILE* file = nullptr;
    bool inMemory = false;
    std::string_view memory;
    bool hostPathGiven = false; // hostPath is used instead of the drive's path
    std::string hostPath;
    std::int64_t size = 0;
    std::int64_t position = 0;
    bool open = false;
};

ArchiveSource source;

// A window of the file read ahead. A read that continues near where the last one ended (a
// directory of consecutive records) fills the whole window; a read after a jump (a header
// after a member's data) takes only a little more than it asks for.
struct ReadAhead {
    unsigned char bytes[512];
    std::int64_t start = -1;
    std::size_t length = 0;
    std::int64_t lastEnd = -1; // where the last read ended
};

constexpr std::size_t readAfterJump = 64;

ReadAhead ahead;
std::int64_t bytesDelivered = 0;
int membersAppended = 0;
FileRec* lastMember = nullptr;

std::size_t readFromFile(std::int64_t position, void* buffer, std::size_t n) {
    if (std::fseek(source.file, static_cast<long>(position), SEEK_SET) != 0)
        return 0;
    std::size_t got = std::fread(buffer, 1, n, source.file);
    bytesDelivered += static_cast<std::int64_t>(got);
    return got;
}

std::size_t readThroughWindow(std::int64_t position, void* buffer, std::size_t n) {
    std::int64_t end = ahead.start + static_cast<std::int64_t>(ahead.length);
    if (ahead.start < 0 || position < ahead.start ||
        position + static_cast<std::int64_t>(n) > end) {
        bool continues = ahead.lastEnd >= 0 && position >= ahead.lastEnd &&
                         position - ahead.lastEnd < static_cast<std::int64_t>(sizeof ahead.bytes);
        std::size_t want = continues ? sizeof ahead.bytes : std::max(n, readAfterJump);
        ahead.start = position;
        ahead.length = readFromFile(position, ahead.bytes, want);
        end = ahead.start + static_cast<std::int64_t>(ahead.length);
    }
    std::size_t have = static_cast<std::size_t>(std::max<std::int64_t>(0, end - position));
    n = std::min(n, have);
    std::memcpy(buffer, ahead.bytes + (position - ahead.start), n);
    ahead.lastEnd = position + static_cast<std::int64_t>(n);
    return n;
}

// Up to n bytes at position; never reads outside the archive or the buffer.
std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) {
    if (!source.open || position < 0 || position >= source.size || n == 0)
        return 0;
    n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(n), source.size - position));
    if (source.inMemory) {
        std::memcpy(buffer, source.memory.data() + position, n);
        bytesDelivered += static_cast<std::int64_t>(n);
        return n;
    }
    if (n > sizeof ahead.bytes)
        return readFromFile(position, buffer, n);
    return readThroughWindow(position, buffer, n);
}

bool openSource() {
    ahead = ReadAhead{};
    source.position = 0;
    if (source.inMemory) {
        source.size = static_cast<std::int64_t>(source.memory.size());
        source.open = true;
        return true;
    }
    std::string path = source.hostPath;
    if (!source.hostPathGiven) {
        std::string_view name = archiveReading.archiveName.view();
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        path = hostPathOf(scanDrive(), scanPath(), name);
    }
    // Only a plain file: a pipe or a device would block the reading or never end.
    std::error_code failed;
    if (path.empty() || !std::filesystem::is_regular_file(path, failed))
        return false;
    source.file = std::fopen(path.c_str(), "rb");
    if (!source.file)
        return false;
    // Unbuffered: the read-ahead window decides how much is read.
    std::setvbuf(source.file, nullptr, _IONBF, 0);
    if (std::fseek(source.file, 0, SEEK_END) == 0)
        source.size = std::max<long>(0, std::ftell(source.file));
    source.open = true;
    return true;
}

ShortString<40> commentLine(const char* bytes, std::size_t n) {
    ShortString<40> text(std::string_view(bytes, n));
    text.resize(40);
    for (std::size_t i = 0; i < 40; ++i)
        if (static_cast<unsigned char>(text[i]) < 32)
            text[i] = ' ';
    return text;
}

} // namespace

void openArchive() {
    membersAppended = 0;
    lastMember = nullptr;
    if (!openSource())
        fatalError("ERROR -- reading " + scanPath() + archiveReading.archiveName.str());
    showAtMiddle(1, archiveReading.archiveName.view());
    showAtMiddle(2, "Reading");
}

bool readExact(void* buffer, std::size_t n) {
    return readExactKeeping(buffer, n, n);
}

bool readExactKeeping(void* buffer, std::size_t keep, std::size_t n) {
    keep = std::min(keep, n);
    std::size_t got = readAt(source.position, buffer, keep);
    source.position += static_cast<std::int64_t>(got);
    if (got == keep && n > keep) {
        // The rest only has to be there: it is stepped over, not read.
        std::int64_t rest = static_cast<std::int64_t>(n - keep);
        std::int64_t there =
            std::max<std::int64_t>(0, std::min(rest, source.size - source.position));
        source.position += there;
        got += static_cast<std::size_t>(there);
    }
    if (got < n) {
        archiveReadError();
        return false;
    }
    return true;
}

std::size_t readAvailable(void* buffer, std::size_t n) {
    std::size_t got = readAt(source.position, buffer, n);
    source.position += static_cast<std::int64_t>(got);
    return got;
}

void seekArchive(std::int64_t position) {
    source.position = position;
}

std::int64_t archivePosition() {
    return source.position;
}

std::int64_t archiveFileSize() {
    return source.size;
}

std::int64_t archiveEnd() {
    if (archiveReading.archiveSize == 2147483647)
        return std::max<std::int64_t>(source.size, archiveReading.archiveSize);
    return archiveReading.archiveSize;
}

void closeArchive() {
    if (source.file)
        std::fclose(source.file);
    source.file = nullptr;
    source.open = false;
}

void archiveReadError() {
    closeArchive();
    reportError("Error reading " + archiveReading.archiveName.str());
}

FileRec* newMember() {
    if (membersAppended >= maxArchiveMembers) {
        archiveReadError();
        return nullptr;
    }
    FileRec* member = newFileRec();
    member->state = Added;
    // Blank until the reader names it: a name cut off by a failed read stays blank.
    member->name = padded<12>("");
    if (lastMember)
        lastMember->next = member;
    else
        archiveReading.archive->firstMember = member;
    lastMember = member;
    catalog.currentMember = member;
    ++membersAppended;
    return member;
}

bool readComment(std::int64_t position, std::size_t length, FileRec& record) {
    // A second comment for the same record would break its description's shape.
    if (record.description)
        return true;
    seekArchive(position);
    length = std::min<std::size_t>(length, 255);
    DescLine* last = nullptr;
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
        std::size_t got = readAt(source.position, piece, n);
        source.position += static_cast<std::int64_t>(got);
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
    while (n < 12 && field[n] != 0)
        ++n;
    return padded<12>(std::string_view(field, n));
}

std::int32_t memberSize(std::uint64_t size) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(size, 2147483647u));
}

namespace {

// Puts the source back to the drive's files however the reading ends.
struct SourceOverride {
    ~SourceOverride() {
        closeArchive();
        source.hostPathGiven = false;
        source.hostPath.clear();
        source.inMemory = false;
        source.memory = {};
    }
};

} // namespace

void readArchiveMembersFromHost(FileRec& file, const std::string& hostPath) {
    SourceOverride restore;
    source.hostPathGiven = true;
    source.hostPath = hostPath;
    readArchiveMembers(file);
}

void readArchiveMembersFromBytes(FileRec& file, std::string_view bytes) {
    SourceOverride restore;
    source.inMemory = true;
    source.memory = bytes;
    readArchiveMembers(file);
}

std::int64_t archiveBytesRead() {
    return bytesDelivered;
}

void resetArchiveReading() {
    closeArchive();
    source = ArchiveSource{};
    ahead = ReadAhead{};
    archiveReading = ArchiveReading{};
    bytesDelivered = 0;
    membersAppended = 0;
    lastMember = nullptr;
}

} // namespace velkor
