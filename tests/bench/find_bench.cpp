// Find over a catalogue of 1,000,000 files in 10,000 subdirectories on 10 volumes, a tenth of
// the names repeated on every volume: by name pattern, size range, description and multiple
// copies, each next to grep -c of the same pattern over a text file of the names (or of the
// descriptions).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/keys.h"
#include "catalog/catalog.h"
#include "find/find_criteria.h"
#include "shell/reset_program.h"
#include "support/test_platform.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

// Builds one catalogue of a million files, shared by all the benchmarks here, and writes the same
// names and descriptions to text files for grep to search. The first call of buildCatalogue also
// times grep and keeps the results in two globals. Each benchmark then feeds scripted keys to the
// test terminal, runs one find command several times, and reports its best time, with the ratio to
// grep where there is one.
constexpr int VolumeCount = 10;
constexpr int SubdirsPerVolume = 1000;
constexpr int FilesPerSubdir = 100;

// grep -c over the text files of the names and of the descriptions, timed once they are
// written (the files are removed afterwards).
double grepNameSeconds = 0;
double grepDescriptionSeconds = 0;

std::string fileName(int v, int s, int f) {
    // The running number of the file over the whole catalogue, 0 to 999,999, computed the same way
    // in buildCatalogue.
    int i = (v * SubdirsPerVolume + s) * FilesPerSubdir + f;
    bool repeated = f % 10 == 0; // the same name on every volume
    std::string name(1, repeated ? 'R' : 'F');
    name += std::to_string(repeated ? s * 10 + f / 10 : i);
    // Reads as (repeated || i % 3) ? ".DAT" : ".TXT", so only an unrepeated file whose number
    // divides by 3 is a .TXT. With v = 2 and s = 3, f = 20 gives R32.DAT, as on every other
    // volume, and f = 21 gives F200321.DAT.
    name += repeated || i % 3 ? ".DAT" : ".TXT";
    return name;
}

double seconds(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double grepSeconds(const std::string& options, const std::string& regex, const fs::path& file) {
    std::string command =
        "grep -c " + options + " '" + regex + "' " + file.string() + " >/dev/null";
    double best = 1e9;
    // The best of five runs, so that a cold cache or a busy moment does not count against grep.
    // Starting the shell is part of each time.
    for (int n = 0; n < 5; ++n)
        best = std::min(best, seconds([&] { (void)std::system(command.c_str()); }));
    return best;
}

void buildCatalogue() {
    static bool built = false;
    if (built)
        return;
    built = true;
    installTestPlatform();
    resetProgram();
    fs::path folder = fs::temp_directory_path() / "velkor_find_bench";
    fs::create_directories(folder);
    fs::path namesFile = folder / "names.txt";
    fs::path descriptionsFile = folder / "descriptions.txt";
    std::ofstream names(namesFile);
    std::ofstream descriptions(descriptionsFile);
    for (int v = 0; v < VolumeCount; ++v) {
        createVolume("DISK" + std::to_string(v));
        setSubdirPath("\\");
        // The root is already the volume's first subdirectory and serves for s = 0, so new ones
        // are linked from its next.
        SubdirRec** subdirLink = &catalog.currentVolume->firstSubdir->next;
        for (int s = 0; s < SubdirsPerVolume; ++s) {
            SubdirRec* subdir = s == 0 ? catalog.currentVolume->firstSubdir : nullptr;
            if (!subdir) {
                std::string path = "\\DIR" + std::to_string(s / 100) + "\\SUB" +
                                   std::to_string(s % 100) +
                                   (s % 2 ? "\\VOLUME" + std::to_string(v) + "\\" : "\\");
                createSubdir(*subdirLink, path);
                subdir = catalog.currentSubdir;
                subdirLink = &subdir->next;
            }
            FileRec** link = &subdir->firstFile;
            for (int f = 0; f < FilesPerSubdir; ++f) {
                int i = (v * SubdirsPerVolume + s) * FilesPerSubdir + f;
                FileRec* file = newFileRec();
                std::string name = fileName(v, s, f);
                file->name = padded<12>(name);
                // 7919 and 100,000 share no factor, so each size from 0 to 99,999 occurs exactly
                // ten times; sizes 1000 to 1999 belong to 10,000 files.
                file->size = static_cast<std::int32_t>((static_cast<long long>(i) * 7919) % 100000);
                file->dateTime = packDateTime({1980 + i % 40, 1 + i % 12, 1 + i % 28, 12, 0, 0});
                std::string description;
                if (i % 10 == 3) {
                    description = "Report " + std::to_string(i) + " of the yearly backup";
                    file->description = newDescLine();
                    file->description->text = description;
                }
                *link = file;
                link = &file->next;
                names << name << '\n';
                // A file without a description still gets an empty line, so grep reads a line for
                // each file here too.
                descriptions << description << '\n';
            }
        }
    }
    // Closing writes out what is still buffered; grep would otherwise search a shortened file.
    names.close();
    descriptions.close();
    grepNameSeconds = grepSeconds("", "7\\.DAT$", namesFile);
    // -i because the find benchmark types REPORT in capitals. The text matches for 1,111 files,
    // those whose number starts with 12 and ends in 3.
    grepDescriptionSeconds = grepSeconds("-i", "Report 12", descriptionsFile);
    fs::remove_all(folder);
}

// Runs the criterion with the prompt answers, [ESC] on the display and [ESC] at the prompt.
void search(benchmark::State& state, void (*find)(), const std::string& answers, double grep,
            bool prompt = true) {
    buildCatalogue();
    TestTerminal& terminal = testPlatform().terminal;
    double best = 1e9;
    for (auto _ : state) {
        // Drops keys left over from the pass before, which would otherwise be taken as answers in
        // this one.
        terminal.keys.clear();
        terminal.type(answers);
        terminal.key(KeyEsc);
        if (prompt)
            terminal.key(KeyEsc);
        best = std::min(best, seconds(find));
    }
    state.counters["matches"] = catalog.fileTable.count();
    state.counters["search_s"] = best;
    if (grep > 0) {
        state.counters["grep_s"] = grep;
        state.counters["ratio"] = best / grep;
    }
}

void BM_FindByNamePattern(benchmark::State& state) {
    // Needed although search builds too: grepNameSeconds is passed by value, and before the first
    // build it is still 0, which would leave out the grep counters.
    buildCatalogue();
    search(state, findByName, "*7.DAT\r", grepNameSeconds);
}

void BM_FindBySizeRange(benchmark::State& state) {
    buildCatalogue();
    search(state, findBySize, "1000\r1999\r", grepNameSeconds);
}

void BM_FindByDescription(benchmark::State& state) {
    buildCatalogue();
    search(state, findByDescription, "*REPORT 12*\r", grepDescriptionSeconds);
}

void BM_FindMultipleCopies(benchmark::State& state) {
    buildCatalogue();
    // No answers and no second [ESC], as this command has no prompt, and 0 because there is no
    // grep to compare with. The repeated names make 10,000 groups of ten files.
    search(state, findMultipleCopies, "", 0, false);
}

BENCHMARK(BM_FindByNamePattern)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FindBySizeRange)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FindByDescription)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FindMultipleCopies)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace velkor
