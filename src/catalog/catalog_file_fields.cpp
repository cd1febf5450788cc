// Reading the fixed fields of volume, file and member records.
#include "catalog/catalog_file_fields.h"

#include <string_view>

namespace velkor {

bool getVolumeFields(CatalogInput& in, VolumeRec& volume) {
    ShortString<255> name;
    std::uint32_t used, free, updated;
    // The reads stop at the first failure and go into locals, so volume is assigned only once all
    // four have succeeded.
    if (!in.getText(name) || !in.getInt32(used) || !in.getInt32(free) || !in.getInt32(updated))
        return false;
    volume.name = padded<11>(name.view());
    volume.usedBytes = static_cast<std::int32_t>(used);
    volume.freeBytes = static_cast<std::int32_t>(free);
    volume.lastUpdated.value = updated;
    return true;
}

bool getEntryFields(CatalogInput& in, FileRec* entry) {
    // The length byte must be in the buffer before it can size the second check. A name of 5
    // characters needs 1 + 5 + 8 = 14 bytes, with the date at offset 6 and the size at offset 10.
    if (!in.ensure(1) || !in.ensure(1 + std::size_t{in.buffer[in.next]} + 8))
        return false;
    const std::size_t n = in.buffer[in.next];
    if (entry) {
        const char* name = reinterpret_cast<const char*>(in.buffer + in.next + 1);
        entry->name.assign(std::string_view(name, n < 12 ? n : 12));
        entry->name.resize(12);
        entry->dateTime.value = in.int32At(in.next + 1 + n);
        entry->size = static_cast<std::int32_t>(in.int32At(in.next + 5 + n));
    }
    // Advances by the stored length, not the cut one: a 20-character name keeps 12 characters but
    // passes over 29 bytes, leaving next on the following record.
    in.next += 1 + n + 8;
    return true;
}

MemberKind memberKindFrom(std::uint8_t byte) {
    if (byte < ArcMember || byte > OtherArchiveMember)
        return ArcMember;
    return static_cast<MemberKind>(byte);
}

} // namespace velkor
