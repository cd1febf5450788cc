// The reader of today's archives (tar, 7z, RAR, CAB, cpio, ISO, xar) through libarchive, over
// the archive's byte source: seekable formats cost their directory, compressed tars their
// stream, within bounds. libarchive is loaded by the first archive read here.
#include "archives/other_archive.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "archives/archive_frame.h"
#include "catalog/long_name_store.h"
#include "platform/drives/drive_listing.h"
#include "platform/drives/drive_short_names.h"
#include "platform/files/libarchive_calls.h"

namespace velkor {

namespace {

constexpr std::size_t ChunkSize = 64 * 1024;
// After a seek or a skip only a header is wanted, as a rule: the reads start at one tar
// block and double while they follow each other, so stepping over data costs little.
constexpr std::size_t FirstRead = 512;

// What the callbacks share with the loop over the headers.
struct Feed {
    const LibarchiveCalls& la;
    ArchiveReading& in;
    const StopCheck& stopAsked;
    std::int64_t decompressedLimit;
    std::array<unsigned char, ChunkSize> chunk{};
    std::size_t nextRead = FirstRead;
    bool stopped = false;
    bool tooLarge = false;
};

// libarchive counts what its format layer took from the decompressed stream; a stream that
// unpacks past the bound ends here, before it is unpacked any further.
bool overBound(archive* a, Feed& feed) {
    if (feed.la.archive_filter_bytes(a, 0) > feed.decompressedLimit)
        feed.tooLarge = true;
    return feed.tooLarge;
}

la_ssize_t readChunk(archive* a, void* data, const void** buffer) {
    Feed& feed = *static_cast<Feed*>(data);
    if (feed.stopped || overBound(a, feed))
        return ARCHIVE_FATAL;
    if (feed.stopAsked && feed.stopAsked()) {
        feed.stopped = true;
        return ARCHIVE_FATAL;
    }
    *buffer = feed.chunk.data();
    std::size_t n = feed.nextRead;
    feed.nextRead = std::min(n * 2, feed.chunk.size());
    return static_cast<la_ssize_t>(feed.in.readAvailable(feed.chunk.data(), n));
}

la_int64_t seekTo(archive*, void* data, la_int64_t offset, int whence) {
    static_cast<Feed*>(data)->nextRead = FirstRead;
    ArchiveReading& in = static_cast<Feed*>(data)->in;
    std::int64_t base = whence == SEEK_CUR   ? in.archivePosition()
                        : whence == SEEK_END ? in.archiveFileSize()
                                             : 0;
    std::int64_t to = base + offset;
    if (to < 0 || to > in.archiveFileSize())
        return ARCHIVE_FATAL;
    in.seekArchive(to);
    return to;
}

// Steps over member data without reading it; never past the end, so libarchive learns that a
// cut archive is short.
la_int64_t skipOver(archive*, void* data, la_int64_t request) {
    static_cast<Feed*>(data)->nextRead = FirstRead;
    ArchiveReading& in = static_cast<Feed*>(data)->in;
    std::int64_t n =
        std::clamp<std::int64_t>(request, 0, in.archiveFileSize() - in.archivePosition());
    in.seekArchive(in.archivePosition() + n);
    return n;
}

struct ArchiveFree {
    const LibarchiveCalls* la;
    void operator()(archive* a) const { la->archive_read_free(a); }
};

std::unique_ptr<archive, ArchiveFree> openReader(Feed& feed) {
    const LibarchiveCalls& la = feed.la;
    std::unique_ptr<archive, ArchiveFree> a(la.archive_read_new(), ArchiveFree{&la});
    archive* r = a.get();
    la.archive_read_support_filter_all(r);
    for (auto support :
         {la.archive_read_support_format_tar, la.archive_read_support_format_gnutar,
          la.archive_read_support_format_7zip, la.archive_read_support_format_rar,
          la.archive_read_support_format_rar5, la.archive_read_support_format_cab,
          la.archive_read_support_format_cpio, la.archive_read_support_format_iso9660,
          la.archive_read_support_format_xar, la.archive_read_support_format_empty})
        support(r);
    la.archive_read_set_read_callback(r, readChunk);
    la.archive_read_set_seek_callback(r, seekTo);
    la.archive_read_set_skip_callback(r, skipOver);
    la.archive_read_set_callback_data(r, &feed);
    return a;
}

// Regular files and hard links to them are members; directories, symbolic links and devices
// are not.
bool isMember(const LibarchiveCalls& la, archive_entry* e) {
    return la.archive_entry_filetype(e) == AE_IFREG || la.archive_entry_hardlink(e) != nullptr;
}

std::string_view entryPath(const LibarchiveCalls& la, archive_entry* e) {
    const char* path = la.archive_entry_pathname_utf8(e);
    if (!path)
        path = la.archive_entry_pathname(e);
    return path ? path : "";
}

ShortString<12> shortNameOf(std::string_view path) {
    std::string_view last = path.substr(path.find_last_of('/') + 1);
    if (last.empty() || last == "." || last == "..")
        last = "_";
    static std::vector<std::string_view> names(1);
    static std::vector<ShortString<12>> shortNames;
    names[0] = last;
    makeShortNames(names, shortNames);
    return padded<12>(shortNames[0].view());
}

bool takeMember(const LibarchiveCalls& la, ArchiveReading& in, archive_entry* e, MemberKind kind) {
    FileRec* member = in.newMember();
    if (!member)
        return false;
    std::string_view path = entryPath(la, e);
    member->memberKind = kind;
    member->name = shortNameOf(path);
    setLongName(*member, path); // after the name: a path that is the name is not kept
    la_int64_t size = la.archive_entry_size_is_set(e) ? la.archive_entry_size(e) : 0;
    setFileSize(*member, std::max<la_int64_t>(size, 0));
    member->dateTime = la.archive_entry_mtime_is_set(e) ? packedFileTime(la.archive_entry_mtime(e))
                                                        : in.archive().dateTime;
    return true;
}

// A header that cannot be read: an archive whose directory is encrypted is no damage, it
// lists nothing without its password.
bool encryptedHeaders(const LibarchiveCalls& la, archive* a) {
    const char* text = la.archive_error_string(a);
    return text && std::string_view(text).find("ncrypt") != std::string_view::npos;
}

} // namespace

std::int64_t decompressedBound(std::int64_t archiveSize) {
    return std::min<std::int64_t>(64 * std::max<std::int64_t>(archiveSize, 0), MaxDecompressed);
}

OtherArchiveEnd readOtherArchive(ArchiveReading& in, MemberKind kind, const StopCheck& stopAsked) {
    // Without libarchive these archives cannot be read, as a damaged one cannot.
    const LibarchiveCalls* calls = libarchiveCalls();
    if (!calls) {
        in.archiveReadError();
        return OtherArchiveEnd::Damaged;
    }
    const LibarchiveCalls& la = *calls;
    Feed feed{la, in, stopAsked, decompressedBound(in.archiveFileSize())};
    std::unique_ptr<archive, ArchiveFree> a = openReader(feed);
    if (la.archive_read_open1(a.get()) != ARCHIVE_OK) {
        if (feed.stopped)
            return OtherArchiveEnd::Stopped;
        if (!feed.tooLarge && encryptedHeaders(la, a.get()))
            return OtherArchiveEnd::Read;
        in.archiveReadError();
        return OtherArchiveEnd::Damaged;
    }
    for (;;) {
        archive_entry* e = nullptr;
        int status = la.archive_read_next_header(a.get(), &e);
        if (status == ARCHIVE_EOF)
            return OtherArchiveEnd::Read;
        if (feed.stopped)
            return OtherArchiveEnd::Stopped;
        // A warning (a name in another character set) still gives the entry; a retry or a
        // failure leaves nothing sure after it.
        if ((status != ARCHIVE_OK && status != ARCHIVE_WARN) || overBound(a.get(), feed)) {
            if (!feed.tooLarge && in.appendedMember(1) == nullptr && encryptedHeaders(la, a.get()))
                return OtherArchiveEnd::Read;
            in.archiveReadError();
            return OtherArchiveEnd::Damaged;
        }
        if (isMember(la, e) && !takeMember(la, in, e, kind))
            return OtherArchiveEnd::Damaged; // past the member bound
    }
}

} // namespace velkor
