// The dialogue that names the description file, and the checks of its index.
#include "descriptions/open_description_files.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "descriptions/description_names.h"
#include "platform/drives/host_files.h"
#include "platform/files/whole_file.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// Opening runs in a fixed order: the dialogue supplies a name, the description file is opened, the
// index is read into run.index, and its positions are then tested against the records in run.file.
// The index file is closed as soon as its bytes are read. Any failure after the description file
// is opened closes that file again, so it stays open only on success.
std::int64_t littleEndian32(const unsigned char* b) {
    return static_cast<std::int64_t>(
        static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
        static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

// Reads until n bytes or the end; the count that arrived.
std::size_t readFully(int fd, unsigned char* out, std::size_t n) {
    // One read may deliver less than was asked for, so the loop goes on from the bytes already
    // there. An interrupted read is repeated; an error or the end of the file stops it, and the
    // caller sees a short count.
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd, out + done, n - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool askDescriptionFileName(std::string& name) {
    askFileNameFor("descriptions");
    showAtMiddle(1, "Default extension is .DSC - [ESC] to quit");
    name = fitted(options.descriptionFileName.view(), 67);
    int key = 0;
    editField(7, shell.middleRow + 3, EditJustifyLeft | EditTrimRight | EditUpperCase, name, key);
    // Esc leaves before the option is stored, so the earlier file name is kept.
    if (key == KeyEsc)
        return false;
    // The field was filled up to 67 characters; its trailing blanks must go before the extension
    // is added.
    trimRight(name);
    name = withDescriptionExtension(name);
    options.descriptionFileName = name;
    return true;
}

} // namespace

int readDescriptionIndex(const std::string& hostPath, DescriptionRun& run) {
    int fd = hostPath.empty() ? -1 : openFileForReading(hostPath);
    if (fd < 0)
        return -1;
    unsigned char bytes[IndexFileSize];
    std::size_t got = readFully(fd, bytes, IndexFileSize);
    ::close(fd);
    run.index[0] = 0;
    // Entry 0 is not in the file, so bucket k lies at byte 4 * (k - 1): bucket 27 at byte 104.
    // After a short read every entry is 0, not a mix of old and new positions.
    for (std::size_t k = 1; k <= IndexBuckets; ++k)
        run.index[k] = got == IndexFileSize ? littleEndian32(bytes + 4 * (k - 1)) : 0;
    return got == IndexFileSize ? 1 : 0;
}

IndexCheck checkIndexAgainstFile(DescriptionRun& run) {
    // No bytes can be read from an empty file, so the loop below would answer CannotRead even for
    // an index of zeros.
    if (run.file.size == 0) {
        for (std::int64_t position : run.index)
            if (position != 0)
                return IndexCheck::DoesNotMatch;
        return IndexCheck::Matches;
    }
    for (std::size_t k = 1; k < IndexBuckets; ++k) {
        run.file.seek(run.index[k]);
        char two[2];
        if (run.file.read(two, 2) < 2)
            return IndexCheck::CannotRead;
        bool inBucket = indexBucket(std::string_view(two, 2)) == static_cast<int>(k);
        // A bucket without records shares the position of the next one, where a record of a later
        // bucket may start. A foreign record is therefore a mismatch only when the two positions
        // differ.
        if (!inBucket && run.index[k] != run.index[k + 1])
            return IndexCheck::DoesNotMatch;
    }
    return IndexCheck::Matches;
}

bool openDescriptionFiles(DescriptionRun& run) {
    std::string name;
    if (!askDescriptionFileName(name))
        return false;
    if (!run.file.open(resolveHostPath(name))) {
        reportError("Could not open description file");
        return false;
    }
    int indexRead = readDescriptionIndex(resolveHostPath(indexFileNameFor(name)), run);
    if (indexRead < 0) {
        reportError("Could not open description index file");
        run.file.close();
        return false;
    }
    showScreenMessage("Testing Description and Index files");
    if (indexRead == 0) {
        reportError("Error reading index.");
        run.file.close();
        return false;
    }
    IndexCheck check = checkIndexAgainstFile(run);
    if (check == IndexCheck::DoesNotMatch)
        reportError("Description and Index files do not match - use DEVEZUR to reindex");
    if (check != IndexCheck::Matches) {
        run.file.close();
        return false;
    }
    return true;
}

} // namespace velkor
