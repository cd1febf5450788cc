// The archives of a drive that the walk will read, told apart while directories are listed
// ahead of it.
#include "update/archives_ahead.h"

#include "archives/archive_contents.h"
#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/long_name_store.h"
#include "update/read_directory.h"
#include "update/subdir_index.h"

namespace velkor {

namespace {

std::string keyOf(std::string_view dosPath, std::string_view name, PackedDateTime dateTime,
                  std::int64_t size) {
    std::string key(dosPath);
    key += trimmedRight(name);
    key += '\0';
    key += std::to_string(dateTime.value);
    key += '\0';
    key += std::to_string(size);
    return key;
}

} // namespace

StoredArchives storedArchives(const SubdirIndex& subdirs) {
    StoredArchives stored;
    subdirs.byPath.forEach([&stored](std::string_view path, const SubdirRec* subdir) {
        for (const FileRec* file = subdir->firstFile; file; file = file->next) {
            // Always updating contents reads an archive with members whatever its date.
            if (options.alwaysUpdateArchiveContents && file->firstMember)
                continue;
            if (isListedArchive(file->name.view(), longName(*file)))
                stored.unchanged.insert(
                    keyOf(path, file->name.view(), file->dateTime, fileSize(*file)));
        }
    });
    return stored;
}

bool walkOpens(const DirEntry& entry, std::string_view hostName, const std::string& dosPath,
               const StoredArchives& stored) {
    if (!walkTakesFile(entry) || !isListedArchive(entry.name.view(), hostName))
        return false;
    return stored.unchanged.empty() ||
           !stored.unchanged.count(
               keyOf(dosPath, entry.name.view(), entry.dateTime, entry.fullSize));
}

} // namespace velkor
