// Saving and reading a catalogue of a million files: records per second both ways.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "platform/files/replacement_file.h"
#include "platform/files/whole_file.h"
#include "shell/reset_program.h"
#include "support/temp_tree.h"
#include "support/test_platform.h"

namespace velkor {

namespace {

constexpr int Volumes = 10;
constexpr int SubdirsPerVolume = 1000;
constexpr int FilesPerSubdir = 100; // 10 * 1000 * 100 = 1,000,000 files
constexpr int Records = Volumes * (1 + SubdirsPerVolume * (1 + FilesPerSubdir));

std::string scratchFile() {
    static TempTree scratch;
    return scratch.path("BENCH.CAT");
}

void buildCatalog() {
    installTestPlatform();
    resetProgram();
    for (int v = 0; v < Volumes; ++v) {
        createVolume("DISK" + std::to_string(v));
        SubdirRec** subdirLink = &catalog.currentVolume->firstSubdir;
        setSubdirPath("\\");
        for (int s = 0; s < SubdirsPerVolume; ++s) {
            if (s > 0) {
                createSubdir(*subdirLink, "\\PROJECTS\\SUB" + std::to_string(s) + "\\");
            }
            SubdirRec* subdir = catalog.currentSubdir;
            subdirLink = &subdir->next;
            FileRec** fileLink = &subdir->firstFile;
            for (int f = 0; f < FilesPerSubdir; ++f) {
                FileRec* file = newFileRec();
                file->name = padded<12>("FILE" + std::to_string(f) + ".TXT");
                file->size = f * 100;
                file->dateTime = packDateTime({1990, 1 + f % 12, 1 + f % 28, 12, 0, 0});
                *fileLink = file;
                fileLink = &file->next;
            }
        }
    }
}

void saveToScratch() {
    ReplacementFile r;
    if (!beginReplacement(scratchFile(), r) || !writeCatalogRecords(r.fd) || !commitReplacement(r))
        std::abort();
}

void BM_SaveMillionFiles(benchmark::State& state) {
    buildCatalog();
    for (auto _ : state)
        saveToScratch();
    state.SetItemsProcessed(state.iterations() * Records);
    state.counters["files"] = Volumes * SubdirsPerVolume * FilesPerSubdir;
    emptyCatalog();
}
BENCHMARK(BM_SaveMillionFiles)->Unit(benchmark::kMillisecond);

void BM_ReadMillionFiles(benchmark::State& state) {
    buildCatalog();
    saveToScratch();
    for (auto _ : state) {
        // Freeing the catalogue read before is no part of reading one.
        state.PauseTiming();
        emptyCatalog();
        state.ResumeTiming();
        int fd = openFileForReading(scratchFile());
        if (fd < 0 || !readCatalogRecords(fd))
            std::abort();
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations() * Records);
    state.counters["files"] = Volumes * SubdirsPerVolume * FilesPerSubdir;
    emptyCatalog();
    ::unlink(scratchFile().c_str());
}
BENCHMARK(BM_ReadMillionFiles)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace velkor
