// A PAK of 17,000 members and 62,000 comment records (about 1 MB of directory): each record
// finds its member in constant time, so the whole reading takes a few milliseconds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "archives/archive_contents.h"
#include "base/options.h"
#include "catalog/catalog.h"
#include "platform/files/byte_source.h"
#include "shell/reset_program.h"
#include "support/test_platform.h"

namespace velkor {

namespace {

std::string le16(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
std::string le32(unsigned v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

constexpr unsigned MemberCount = 17000;
constexpr unsigned RecordCount = 62000;

// Empty members, then comment records spread over all of them, as a PAK tool leaves them.
const std::string& pakBytes() {
    static const std::string bytes = [] {
        std::string b;
        for (unsigned i = 0; i < MemberCount; ++i) {
            char name[13] = {};
            std::snprintf(name, sizeof name, "M%05u.TXT", i);
            b += std::string("\x1A\x02", 2) + std::string(name, 13) + le32(0) + le16(0x12A7) +
                 le16(0x7065) + le16(0) + le32(0);
        }
        b += std::string("\x1A\x00", 2);
        for (unsigned r = 0; r < RecordCount; ++r) {
            char note[9];
            std::snprintf(note, sizeof note, "note%04u", r % 10000);
            b += std::string("\xFE\x01", 2) + le16(r * 7919 % MemberCount + 1) + le32(8) +
                 std::string(note, 8);
        }
        return b + std::string("\xFE\x00", 2) + le16(0) + le32(0);
    }();
    return bytes;
}

void BM_ReadPakOf17000MembersAnd62000CommentRecords(benchmark::State& state) {
    installTestPlatform();
    resetProgram();
    options.readArchiveDescriptions = true;
    const std::string& bytes = pakBytes();
    std::int64_t members = 0;
    for (auto _ : state) {
        MemoryByteSource source(bytes);
        FileRec* file = newFileRec();
        file->name = padded<12>("NOTES.PAK");
        file->size = static_cast<std::int32_t>(bytes.size());
        readArchiveMembers(*file, source);
        members = 0;
        for (FileRec* m = file->firstMember; m; m = m->next)
            ++members;
        freeFile(file);
    }
    state.counters["members"] = static_cast<double>(members);
    state.counters["records"] = RecordCount;
    state.counters["KB"] = static_cast<double>(bytes.size()) / 1024;
}
BENCHMARK(BM_ReadPakOf17000MembersAnd62000CommentRecords)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace velkor
