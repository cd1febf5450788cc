// The browser on a subdirectory of 100,000 files: opening the list and paging through it
// draw only the entries of each page.
#include <benchmark/benchmark.h>

#include <string>

#include "base/keys.h"
#include "browse/browser.h"
#include "browse/entry_lines.h"
#include "catalog/catalog.h"
#include "shell/reset_program.h"
#include "support/test_platform.h"

namespace velkor {

namespace {

constexpr int FileCount = 100000;
long long linesDrawn = 0;

void countedFileLine(int position, ColorRole role) {
    ++linesDrawn;
    drawFileLine(position, role);
}

// One subdirectory of FileCount files, built in chain order without walking the chain.
void buildCatalogue() {
    installTestPlatform();
    resetProgram();
    createVolume("BIG");
    setSubdirPath("\\");
    FileRec** link = &catalog.currentSubdir->firstFile;
    for (int n = 0; n < FileCount; ++n) {
        FileRec* file = newFileRec();
        std::string name = std::to_string(n);
        name += ".DAT";
        file->name = padded<12>(name);
        file->size = n;
        *link = file;
        link = &file->next;
    }
    catalog.fileTable.clear();
    for (FileRec* file = catalog.currentSubdir->firstFile; file; file = file->next)
        catalog.fileTable.append(file);
}

// Opens the list and turns pages pages with PgDn.
void browse(benchmark::State& state, int pages) {
    buildCatalogue();
    TestTerminal& terminal = testPlatform().terminal;
    long long perRun = 0;
    for (auto _ : state) {
        terminal.keys.clear();
        for (int k = 0; k < pages; ++k)
            terminal.extended(KeyPgDn);
        terminal.key(KeyEsc);
        linesDrawn = 0;
        int index = 1;
        char key = 0;
        selectEntry(index, AllowPrint | AllowModify, 3, catalog.fileTable.count(), "display",
                    countedFileLine, key);
        perRun = linesDrawn;
        benchmark::DoNotOptimize(index);
    }
    state.counters["lines_drawn"] = static_cast<double>(perRun);
    state.counters["lines_per_page"] = static_cast<double>(perRun) / (pages + 1);
    resetProgram();
}

void BM_OpenListOf100000Files(benchmark::State& state) {
    browse(state, 0);
}
void BM_PageThrough100Pages(benchmark::State& state) {
    browse(state, 100);
}
void BM_PageThrough1000Pages(benchmark::State& state) {
    browse(state, 1000);
}

// Filling the FileTable from the chain, as selectFile does before it shows the first page.
void BM_SelectFileOf100000Files(benchmark::State& state) {
    buildCatalogue();
    TestTerminal& terminal = testPlatform().terminal;
    for (auto _ : state) {
        terminal.keys.clear();
        terminal.key(KeyEsc);
        int index = 1;
        char key = 0;
        selectFile(AllowPrint | AllowModify, index, "display", key);
        benchmark::DoNotOptimize(key);
    }
    resetProgram();
}

} // namespace

BENCHMARK(BM_OpenListOf100000Files)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageThrough100Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageThrough1000Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectFileOf100000Files)->Unit(benchmark::kMillisecond);

} // namespace velkor
