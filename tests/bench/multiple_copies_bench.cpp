// Multiple copies over a catalogue of 1,000,000 files in 1,000 subdirectories, for names that
// are all distinct, 50 distinct names, and a fifth of the files copies of 10 names: the whole
// catalogue is sorted by name, so many equal names must cost no more than distinct ones.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "base/keys.h"
#include "catalog/catalog.h"
#include "find/find_criteria.h"
#include "shell/reset_program.h"
#include "support/test_platform.h"

namespace velkor {

namespace {

constexpr int Subdirs = 1000;
constexpr int FilesPerSubdir = 1000;

enum Names { Distinct, FiftyNames, FifthCopiesOfTen };

std::string nameOf(int i, int shape) {
    std::string name = "F";
    int number = i;
    if (shape == FiftyNames) {
        name = "N";
        number = i % 50;
    } else if (shape == FifthCopiesOfTen && i % 5 == 0) {
        name = "COPY";
        number = i % 10;
    }
    name += std::to_string(number);
    name += ".DAT";
    return name;
}

void buildCatalogue(int shape) {
    installTestPlatform();
    resetProgram();
    createVolume("DISK");
    setSubdirPath("\\");
    SubdirRec** subdirLink = &catalog.currentVolume->firstSubdir->next;
    for (int s = 0; s < Subdirs; ++s) {
        SubdirRec* subdir = s == 0 ? catalog.currentVolume->firstSubdir : nullptr;
        if (!subdir) {
            std::string path = "\\DIR";
            path += std::to_string(s / 100);
            path += "\\SUB";
            path += std::to_string(s % 100);
            path += "\\";
            createSubdir(*subdirLink, path);
            subdir = catalog.currentSubdir;
            subdirLink = &subdir->next;
        }
        FileRec** link = &subdir->firstFile;
        for (int f = 0; f < FilesPerSubdir; ++f) {
            FileRec* file = newFileRec();
            file->name = padded<12>(nameOf(s * FilesPerSubdir + f, shape));
            *link = file;
            link = &file->next;
        }
    }
}

void BM_FindMultipleCopiesOfMillionFiles(benchmark::State& state) {
    const int shape = static_cast<int>(state.range(0));
    buildCatalogue(shape);
    TestTerminal& terminal = testPlatform().terminal;
    double total = 0;
    for (auto _ : state) {
        terminal.keys.clear();
        terminal.key(KeyEsc); // the list of copies
        auto start = std::chrono::steady_clock::now();
        findMultipleCopies();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["copies"] = catalog.fileTable.count();
    state.counters["search_s"] = total / static_cast<double>(state.iterations());
    resetProgram();
}

// 0: distinct names, 1: 50 distinct names, 2: a fifth of the files copies of 10 names.
BENCHMARK(BM_FindMultipleCopiesOfMillionFiles)
    ->Arg(Distinct)
    ->Arg(FiftyNames)
    ->Arg(FifthCopiesOfTen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

} // namespace velkor
