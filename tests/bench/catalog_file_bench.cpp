// Saving and reading a catalogue of a million files: records per second both ways.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "catalog/long_name_store.h"
#include "platform/files/replacement_file.h"
#include "platform/files/whole_file.h"
#include "shell/reset_program.h"
#include "support/temp_tree.h"
#include "support/test_platform.h"

namespace velkor {

namespace {

// Times writing a large in-memory catalogue to a scratch file and reading it back, first with
// plain 8.3 names and then with long names too. Each benchmark fills the global catalogue through
// buildCatalog and empties it at its end; the read ones also save it once beforehand, so that
// there is a file to open. Building, naming and counting happen outside the timed loops, and a
// failed save or read aborts the program rather than giving a false rate.
constexpr int Volumes = 10;
constexpr int SubdirsPerVolume = 1000;
constexpr int FilesPerSubdir = 100; // 10 * 1000 * 100 = 1,000,000 files
// One record for each volume, subdirectory and file: 10 * (1 + 1000 * 101) = 1,010,010.
constexpr int Records = Volumes * (1 + SubdirsPerVolume * (1 + FilesPerSubdir));

// The tree is static so that each call gives the same path: what saveToScratch writes is what the
// read benchmarks open and reportFile measures.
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
            // For s = 0 nothing was created, so this is the root set by setSubdirPath above; after
            // that it is the subdirectory createSubdir has just made current.
            SubdirRec* subdir = catalog.currentSubdir;
            subdirLink = &subdir->next;
            FileRec** fileLink = &subdir->firstFile;
            for (int f = 0; f < FilesPerSubdir; ++f) {
                FileRec* file = newFileRec();
                file->name = padded<12>("FILE" + std::to_string(f) + ".TXT");
                file->size = f * 100;
                // The day stays within 1 to 28, so it is valid in any month: f = 99 gives 16
                // April.
                file->dateTime = packDateTime({1990, 1 + f % 12, 1 + f % 28, 12, 0, 0});
                *fileLink = file;
                fileLink = &file->next;
            }
        }
    }
}

void saveToScratch() {
    ReplacementFile r;
    // Each step runs only if the one before it succeeded, so a catalogue that was written only in
    // part is not committed.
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
        // The first pass drops the catalogue built above, later passes the one just read, so each
        // read starts from an empty catalogue.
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

// Long names as a phone, a camera and an office leave them: most do not fit 8.3.
std::string realisticLongName(int s, int f) {
    char name[96];
    // The four shapes take turns, 25 files of each in a subdirectory of 100.
    switch (f % 4) {
    case 0:
        // s * 100 + f is at most 99,999, so six digits hold it and keep the names of one volume
        // distinct: s = 13, f = 4 gives IMG_20230205_001304.jpg.
        std::snprintf(name, sizeof name, "IMG_2023%02d%02d_%06d.jpg", 1 + s % 12, 1 + f % 28,
                      s * 100 + f);
        break;
    case 1:
        std::snprintf(name, sizeof name, "Quarterly report %d (draft %d).docx", s, f);
        break;
    case 2:
        std::snprintf(name, sizeof name, "lib%s-%d.so.%d", "velkor_component", s, f);
        break;
    default:
        // The accented letter and the dash are UTF-8 sequences of two and three bytes. The space
        // after each ends the hex escape, which would otherwise take in any hex digits that
        // follow.
        std::snprintf(name, sizeof name, "Caf\xC3\xA9 photos %d \xE2\x80\x93 %d.png", s, f);
        break;
    }
    return name;
}

// Numbers s and f by position in the lists, starting again on each volume, so the million files
// share 100,000 distinct long names. The catalogue has to be built first.
void giveLongNames() {
    for (const VolumeRec* volume : catalog.volumeTable) {
        int s = 0;
        for (SubdirRec* subdir = volume->firstSubdir; subdir; subdir = subdir->next, ++s) {
            int f = 0;
            for (FileRec* file = subdir->firstFile; file; file = file->next, ++f)
                setLongName(*file, realisticLongName(s, f));
        }
    }
}

constexpr int Files = Volumes * SubdirsPerVolume * FilesPerSubdir;

// Must run while the scratch file still exists, so the read benchmark calls it before its unlink.
void reportFile(benchmark::State& state) {
    state.counters["files"] = Files;
    state.counters["file_bytes"] = static_cast<double>(fileBytes(scratchFile()).size());
    state.counters["long_names"] = static_cast<double>(longNameCount());
    state.counters["store_bytes"] = static_cast<double>(longNameStoreBytes());
}

// The same million files, each with a long name: one extension record more per file. Items
// are the records of the catalogue's entries, as above, so the rates compare directly.
void BM_SaveMillionFilesWithLongNames(benchmark::State& state) {
    buildCatalog();
    giveLongNames();
    for (auto _ : state)
        saveToScratch();
    state.SetItemsProcessed(state.iterations() * Records);
    reportFile(state);
    emptyCatalog();
}
BENCHMARK(BM_SaveMillionFilesWithLongNames)->Unit(benchmark::kMillisecond);

void BM_ReadMillionFilesWithLongNames(benchmark::State& state) {
    buildCatalog();
    giveLongNames();
    saveToScratch();
    for (auto _ : state) {
        state.PauseTiming();
        emptyCatalog();
        state.ResumeTiming();
        int fd = openFileForReading(scratchFile());
        if (fd < 0 || !readCatalogRecords(fd))
            std::abort();
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations() * Records);
    reportFile(state);
    emptyCatalog();
    ::unlink(scratchFile().c_str());
}
BENCHMARK(BM_ReadMillionFilesWithLongNames)->Unit(benchmark::kMillisecond);

// The file size without long names, for the comparison.
void BM_SizeWithoutLongNames(benchmark::State& state) {
    buildCatalog();
    for (auto _ : state)
        saveToScratch();
    reportFile(state);
    emptyCatalog();
}
// One pass is enough for a size, but it is needed: it writes the file that reportFile then
// measures.
BENCHMARK(BM_SizeWithoutLongNames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

} // namespace velkor
