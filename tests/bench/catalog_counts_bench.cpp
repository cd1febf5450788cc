// The count of page 2 of the information pages over a catalogue of a million files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "catalog/catalog.h"
#include "options/catalog_counts.h"
#include "shell/reset_program.h"
#include "support/test_platform.h"

namespace velkor {

namespace {

// 10,000 subdirectories of 100 files, every file with one keyword.
void buildCatalog() {
    // The paths are numbered in rising order and the files get no names, since only the number of
    // records matters here. Each file's keyword record is separate, so the count has a million of
    // those to visit too.
    createVolume("BENCH");
    SubdirRec* subdir = catalog.currentSubdir;
    setSubdirPath("\\");
    for (int s = 0; s < 10000; ++s) {
        if (s > 0) {
            char path[48];
            std::snprintf(path, sizeof path, "\\A-LONGER-PATH-NAME\\DIR%05d\\", s);
            createSubdir(subdir->next, path);
            subdir = catalog.currentSubdir;
        }
        FileRec** link = &subdir->firstFile;
        for (int f = 0; f < 100; ++f) {
            FileRec* file = newFileRec();
            file->keywords = newKeywordRec();
            *link = file;
            link = &file->next;
        }
    }
}

void BM_CountMillionFiles(benchmark::State& state) {
    installTestPlatform();
    resetProgram();
    // Built once, outside the timed loop, so that only the counting is measured.
    buildCatalog();
    for (auto _ : state) {
        CatalogCounts counts = countCatalog();
        benchmark::DoNotOptimize(counts);
        // A wrong total is reported as an error, so a time is not taken for a count that missed
        // files.
        if (counts.files.entries != 1000000)
            state.SkipWithError("wrong file count");
    }
    // Gives the result as files per second too.
    state.SetItemsProcessed(state.iterations() * 1000000);
    emptyCatalog();
}
BENCHMARK(BM_CountMillionFiles)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace velkor
