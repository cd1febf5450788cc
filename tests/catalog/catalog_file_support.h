// Helpers for the catalogue file tests: records spelled out byte by byte, a scratch
// folder, and the catalogue written out as one line per record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "support/program_test.h"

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

// The catalogue as one entry per record, "|" between them: V:name S:path F:name=size
// Ak:name=size (k the member kind), D:lines joined by "/", T:keywords joined by ",".
inline std::string chains(const DescLine* d, const KeywordRec* k) {
    std::string s;
    if (d) {
        s += "|D:";
        for (; d; d = d->next)
            s += d->text.str() + (d->next ? "/" : "");
    }
    if (k) {
        s += "|T:";
        for (; k; k = k->next)
            s += k->text.str() + (k->next ? "," : "");
    }
    return s;
}
inline std::string dumpEntry(const FileRec& f) {
    std::string s = f.memberKind ? "A" + std::to_string(f.memberKind) : std::string("F");
    s += ":" + f.name.str() + "=" + std::to_string(f.size);
    if (f.state != Unchanged)
        s += "!state";
    return s + chains(f.description, f.keywords);
}
inline std::string dumpCatalog() {
    std::string s;
    for (const VolumeRec* v : catalog.volumeTable) {
        s += (s.empty() ? "V:" : "|V:") + v->name.str() + chains(v->description, v->keywords);
        for (const SubdirRec* d = v->firstSubdir; d; d = d->next) {
            s += "|S:" + fullPath(*d) + (d->state != Unchanged ? "!state" : "");
            s += chains(d->description, d->keywords);
            for (const FileRec* f = d->firstFile; f; f = f->next) {
                s += '|';
                s += dumpEntry(*f);
                for (const FileRec* m = f->firstMember; m; m = m->next) {
                    s += '|';
                    s += dumpEntry(*m);
                }
            }
        }
    }
    return s;
}

// A test in a fresh scratch folder that is removed afterwards.
class CatalogFileTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        char pattern[] = "/tmp/velkor-catfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
    std::string path(std::string_view name) const { return dir + "/" + std::string(name); }
    static void writeBytes(const std::string& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string readBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The files of the scratch folder, sorted.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir;
};

} // namespace catfile

} // namespace velkor
