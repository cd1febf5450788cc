// Catalogue records built for the tests through the program's own record operations.
#include "support/catalog_builder.h"

namespace velkor {

VolumeRec* addVolume(std::string_view label, std::string_view rootPath) {
    // The new records are reached through the catalogue's current pointers, so a call also moves
    // the current volume and subdirectory for whatever runs next.
    createVolume(label);
    setSubdirPath(rootPath);
    catalog.currentSubdir->state = Unchanged;
    return catalog.currentVolume;
}

SubdirRec* addSubdir(VolumeRec* volume, std::string_view path, ChangeState state) {
    // The link is the address of the pointer to fill, so a volume with no subdirectory needs no
    // case of its own: the loop stops at once on firstSubdir.
    SubdirRec** link = &volume->firstSubdir;
    while (*link)
        link = &(*link)->next;
    createSubdir(*link, path);
    catalog.currentSubdir->state = state;
    return catalog.currentSubdir;
}

FileRec* makeFile(std::string_view name, int size, PackedDateTime dateTime, ChangeState state,
                  MemberKind kind) {
    FileRec* file = newFileRec();
    // Names are held at a fixed width: the 5 characters of A.TXT are filled up to 12.
    file->name = padded<12>(name);
    file->size = size;
    file->dateTime = dateTime;
    file->state = state;
    file->memberKind = kind;
    return file;
}

// The walk starts at head on each call, so building a long chain this way takes quadratic time.
// The record's own next is left alone: a record that already heads a chain brings its followers
// along, and one already in this chain would close a loop.
FileRec* appendTo(FileRec*& head, FileRec* record) {
    FileRec** link = &head;
    while (*link)
        link = &(*link)->next;
    *link = record;
    return record;
}

FileRec* pushFront(FileRec*& head, FileRec* record) {
    // The old head must be stored before head is overwritten, or the rest of the chain is lost.
    // Whatever followed the record before is dropped.
    record->next = head;
    head = record;
    return record;
}

FileRec* addFile(SubdirRec* subdir, std::string_view name, int size, ChangeState state) {
    return appendTo(subdir->firstFile, makeFile(name, size, builtDateTime, state));
}

FileRec* addMember(FileRec* archive, std::string_view name, MemberKind kind, int size) {
    return appendTo(archive->firstMember, makeFile(name, size, builtDateTime, Unchanged, kind));
}

FileRec* fileChain(const std::vector<std::string_view>& names, MemberKind kind) {
    FileRec* head = nullptr;
    FileRec** link = &head;
    for (std::string_view name : names) {
        *link = makeFile(name, 0, {}, Unchanged, kind);
        // Moving on to the new record's next keeps the order given without walking the chain
        // again; with no names the result is null.
        link = &(*link)->next;
    }
    return head;
}

KeywordRec* keywordChain(std::initializer_list<std::string_view> words) {
    KeywordRec* first = nullptr;
    KeywordRec** link = &first;
    for (std::string_view word : words) {
        *link = newKeywordRec();
        (*link)->text = padded<10>(word);
        link = &(*link)->next;
    }
    return first;
}

DescLine* descriptionChain(std::initializer_list<std::string_view> lines) {
    DescLine* first = nullptr;
    DescLine** link = &first;
    for (std::string_view line : lines) {
        *link = newDescLine();
        (*link)->text = line;
        link = &(*link)->next;
    }
    return first;
}

} // namespace velkor
