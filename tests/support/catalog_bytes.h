// The bytes of catalogue files spelled out record by record, for tests that write a
// catalogue file by hand or compare what a save wrote: a tag, texts with a length byte in
// front, numbers as 32-bit little-endian.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

namespace catfile {

inline std::string int32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
inline std::string text(std::string_view t) {
    std::string s(1, static_cast<char>(t.size()));
    s += t;
    return s;
}
// A tag followed by its fields. (Built by appending: "V" + text(...) trips a false
// overlap warning of GCC 12 once inlined.)
inline std::string record(char tag, std::initializer_list<std::string> fields) {
    std::string s(1, tag);
    for (const auto& f : fields)
        s += f;
    return s;
}
inline std::string volumeRecord(std::string_view name, std::uint32_t used = 0,
                                std::uint32_t free = 0, std::uint32_t updated = 0) {
    return record('V', {text(name), int32(used), int32(free), int32(updated)});
}
inline std::string subdirRecord(std::string_view path) {
    return record('S', {text(path)});
}
inline std::string fileRecord(std::string_view name, std::uint32_t size = 0,
                              std::uint32_t dateTime = 0) {
    return record('F', {text(name), int32(dateTime), int32(size)});
}
// kind < 0: a later member, without the kind byte.
inline std::string memberRecord(int kind, std::string_view name, std::uint32_t size = 0,
                                std::uint32_t dateTime = 0) {
    std::string kindByte = kind >= 0 ? std::string(1, static_cast<char>(kind)) : std::string();
    return record('A', {kindByte, text(name), int32(dateTime), int32(size)});
}
inline std::string descRecord(std::string_view t) {
    return record('D', {text(t)});
}
inline std::string keywordRecord(std::string_view t) {
    return record('T', {text(t)});
}

inline std::string joined(const std::vector<std::string>& records) {
    std::string s;
    for (const auto& r : records)
        s += r;
    return s;
}

} // namespace catfile

} // namespace velkor
