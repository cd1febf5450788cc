// Helpers for the catalogue file tests: the record encoder, a scratch folder, and the
// catalogue written out as one line per record.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "support/catalog_builder.h"
#include "support/catalog_bytes.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

namespace catfile {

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
    std::string path(std::string_view name) const { return scratch.path(std::string(name)); }
    // The files of the scratch folder, sorted.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    TempTree scratch;
    const std::string& dir = scratch.root();
};

} // namespace catfile

} // namespace velkor
