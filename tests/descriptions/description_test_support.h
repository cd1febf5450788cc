// Helpers for the description tests: records spelled out, a scratch folder the tests run
// in, index files made by devezur, and a small catalogue.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "base/text.h"
#include "catalog/catalog.h"
#include "descriptions/devezur_command.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

namespace desc {

// One record: base (8), extension (3), six characters, date YYMMDD, text, CR LF.
inline std::string record(std::string_view base, std::string_view extension, std::string_view text,
                          std::string_view six = "      ", std::string_view date = "930214") {
    // Built by appending: a chain of + trips a false overlap warning of GCC 12.
    std::string s = fitted(base, 8);
    s += fitted(extension, 3);
    s += fitted(six, 6);
    s += fitted(date, 6);
    s += text;
    s += "\r\n";
    return s;
}

struct DevezurResult {
    int code;
    std::string out;
    std::string err;
};
inline DevezurResult devezur(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = runDevezur(args, out, err);
    return {code, out.str(), err.str()};
}

// Runs in a fresh scratch folder, so that the names typed are plain file names.
class DescriptionTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        ASSERT_EQ(::chdir(tree.root().c_str()), 0);
    }
    void TearDown() override {
        term().beforeKey = nullptr;
        (void)::chdir(oldDir.c_str());
    }
    std::string path(const std::string& name) const { return tree.path(name); }
    // Writes the description file and lets devezur index it.
    void makeIndexed(const std::string& name, std::string_view records) {
        writeFile(path(name), records);
        DevezurResult r = devezur({name});
        ASSERT_EQ(r.code, 0) << r.err;
    }
    // A volume WORK whose root holds files of these names; returns them in order.
    static std::vector<FileRec*> makeCatalog(const std::vector<std::string>& names) {
        createVolume("WORK");
        setSubdirPath("\\");
        std::vector<FileRec*> files;
        FileRec** link = &catalog.currentSubdir->firstFile;
        for (const std::string& name : names) {
            FileRec* file = newFileRec();
            file->name = padded<12>(name);
            *link = file;
            link = &file->next;
            files.push_back(file);
        }
        return files;
    }
    static std::string descriptionText(const DescLine* line) {
        std::string s;
        for (; line; line = line->next)
            s += line->text.str() + "|";
        return s;
    }
    TempTree tree;
    std::string oldDir;
};

} // namespace desc

} // namespace velkor
