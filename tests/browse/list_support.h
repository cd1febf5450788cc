// Listing tests: a small catalogue of two volumes, a scratch folder to write print files in,
// and the keys of the "Print to" dialogue.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "base/options.h"
#include "browse_catalog.h"
#include "platform/platform.h"
#include "platform/temp_tree.h"
#include "support/program_test.h"
#include "ui/frame.h"

namespace velkor {

// The text padded with blanks to width.
inline std::string pad(std::string_view text, std::size_t width) {
    std::string s(text);
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs in the scratch folder, so that the names typed are plain file names.
class ListingTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        ASSERT_EQ(::chdir(dir.root().c_str()), 0);
        options.volumeLineFormat = "V U r f";
        options.subdirLineFormat = "V S";
        options.fileLineFormat = "Fs d L V T";
        shell.printFileName = "";
        drawScreenFrame(); // as the main menu leaves it
    }
    void TearDown() override {
        term().beforeKey = nullptr;
        platform().printer = nullptr;
        (void)::chdir(oldDir.c_str());
    }

    // WORK: "\" with A.TXT and ARCH.ZIP (members M1.TXT, M2.TXT), "\SRC" with MAIN.C (a
    // keyword and a description), "\SRC\LIB" with UTIL.C; BACKUP: "\" with OLD.DAT, whose
    // size is wider than its field. Every file of 04/12/91.
    void makeCatalogue() {
        work = addVolume("WORK");
        work->usedBytes = 1000;
        work->freeBytes = 123456;
        work->lastUpdated = packDateTime({1992, 1, 2, 3, 4, 6});
        work->keywords = keywordChain({"DISK"});
        work->description = descriptionChain({"Work disk"});
        root = work->firstSubdir;
        addFile(root, "A.TXT", 100);
        zip = addFile(root, "ARCH.ZIP", 5000);
        addMember(zip, "M1.TXT", ZipMember, 10);
        m2 = addMember(zip, "M2.TXT", ZipMember, 20);
        src = addSubdir(work, "\\SRC");
        FileRec* main = addFile(src, "MAIN.C", 2345);
        main->keywords = keywordChain({"CODE"});
        main->description = descriptionChain({"Main program"});
        lib = addSubdir(work, "\\SRC\\LIB");
        addFile(lib, "UTIL.C", 300);
        backup = addVolume("BACKUP");
        backup->usedBytes = 2000;
        backup->freeBytes = 50;
        backup->lastUpdated = packDateTime({1993, 12, 31, 23, 59, 58});
        old = addFile(backup->firstSubdir, "OLD.DAT", 1234567890);
    }

    // "Print to", File, the name typed, the answer to "separately", and Esc.
    void printToFile(std::string_view name, char separately) {
        term().type("F");
        term().type(name);
        term().key(13);
        term().key(separately);
        term().key(27);
    }

    TempTree dir;
    std::string oldDir;
    VolumeRec* work = nullptr;
    VolumeRec* backup = nullptr;
    SubdirRec* root = nullptr;
    SubdirRec* src = nullptr;
    SubdirRec* lib = nullptr;
    FileRec* zip = nullptr;
    FileRec* m2 = nullptr;
    FileRec* old = nullptr;
};

} // namespace velkor
