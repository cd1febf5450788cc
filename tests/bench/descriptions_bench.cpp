// How long Add descriptions takes over a large catalogue: 1,000,000 files and members looked
// up in a description file of 100,000 records, one file in ten having a record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "catalog/catalog.h"
#include "descriptions/add_descriptions.h"
#include "descriptions/build_index.h"
#include "descriptions/description_run.h"
#include "descriptions/open_description_files.h"
#include "shell/reset_program.h"
#include "support/test_platform.h"

namespace velkor {

namespace {

// Writes a sorted description file and its index to a temporary folder, builds a catalogue of a
// million files, and times the lookup of descriptions for all of them. Both sides take their names
// from baseName, which is how a file and its record come to match. The index is computed from the
// very bytes written as the description file, and the run goes on only if the two agree.
constexpr int FileCount = 1000000;
constexpr int FilesPerSubdir = 1000;

// A distinct six-letter base for each n, spread over all the index buckets.
std::string baseName(int n) {
    // 7919 shares no factor with 26, so different n below 26^6 give different m. The product
    // passes 32 bits (999,999 * 7919 is about 7.9 billion), hence long long. As base 26 digits, n
    // = 1 gives 7919 = 11 * 676 + 18 * 26 + 15, or AAALSP.
    long long m = (static_cast<long long>(n) * 7919) % 308915776; // 26^6
    std::string s(6, 'A');
    for (int i = 5; i >= 0; --i, m /= 26)
        s[static_cast<std::size_t>(i)] = static_cast<char>('A' + m % 26);
    return s;
}

std::string descriptionRecords() {
    std::vector<std::string> names;
    for (int n = 0; n < FileCount; n += 10)
        names.push_back(baseName(n) + "  TXT");
    // baseName does not rise steadily: at n = 39,010 the product passes 26^6 and starts again near
    // AAAAAA, so the names need sorting.
    std::sort(names.begin(), names.end());
    std::string bytes;
    for (const std::string& name : names)
        bytes += name + "      930214The description of " + name.substr(0, 6) + "\r\n";
    return bytes;
}

void buildCatalog() {
    createVolume("BENCH");
    setSubdirPath("\\");
    SubdirRec* subdir = catalog.currentSubdir;
    for (int n = 0; n < FileCount; n += FilesPerSubdir) {
        if (n > 0) {
            char path[32];
            std::snprintf(path, sizeof path, "\\DIR%05d\\", n / FilesPerSubdir);
            createSubdir(subdir->next, path);
            subdir = catalog.currentSubdir;
        }
        FileRec** link = &subdir->firstFile;
        for (int i = n; i < n + FilesPerSubdir; ++i) {
            FileRec* file = newFileRec();
            // The catalogue holds the name with a dot, AAALSP.TXT, while a record has it
            // blank-padded to eight and three without one.
            file->name = padded<12>(baseName(i) + ".TXT");
            *link = file;
            link = &file->next;
        }
    }
}

void BM_AddDescriptionsMillionFiles(benchmark::State& state) {
    installTestPlatform();
    resetProgram();
    std::string folder = (std::filesystem::temp_directory_path() /
                          ("velkor-desc-bench-" + std::to_string(::getpid())))
                             .string();
    std::filesystem::create_directories(folder);
    std::string records = descriptionRecords();
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete before the loop opens them.
    std::ofstream(folder + "/BENCH.DSC", std::ios::binary) << records;
    std::ofstream(folder + "/BENCH.NDX", std::ios::binary)
        << indexFileBytes(indexPositions(records));
    buildCatalog();
    int added = 0;
    for (auto _ : state) {
        auto run = std::make_unique<DescriptionRun>();
        if (!run->file.open(folder + "/BENCH.DSC") ||
            readDescriptionIndex(folder + "/BENCH.NDX", *run) != 1 ||
            checkIndexAgainstFile(*run) != IndexCheck::Matches) {
            // SkipWithError does not leave the loop by itself, so the break is needed; the cleanup
            // after the loop still runs.
            state.SkipWithError("the description file or its index could not be used");
            break;
        }
        // Only the lookup is timed here. The benchmark's own time also includes opening the file,
        // and reading and checking the index.
        auto start = std::chrono::steady_clock::now();
        added = addDescriptionsFrom(*run);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["add_descriptions_s"] = seconds;
        run->file.close();
    }
    state.counters["described"] = added;
    emptyCatalog();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AddDescriptionsMillionFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace velkor
