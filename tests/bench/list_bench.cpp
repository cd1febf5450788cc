// Listing a catalogue of 1,000,000 files to a print file, together and separately, with the
// default line formats.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/options.h"
#include "browse/list_catalog.h"
#include "catalog/catalog.h"
#include "shell/reset_program.h"
#include "support/test_platform.h"

namespace velkor {

namespace {

// Builds a catalogue of a million files and times listCatalog writing it to a print file in /tmp,
// once with the volumes listed together and once separately. The two benchmarks differ only in the
// key that listToFile queues on the test terminal before each pass. The catalogue is built once
// per benchmark, outside the timed loop.
constexpr int VolumeCount = 10;
constexpr int SubdirsPerVolume = 100;
constexpr int FilesPerSubdir = 1000;

void buildCatalogue() {
    installTestPlatform();
    resetProgram();
    for (int v = 0; v < VolumeCount; ++v) {
        std::string label = std::to_string(v);
        createVolume(label.insert(0, "VOL"));
        SubdirRec** subdirLink = &catalog.currentVolume->firstSubdir;
        for (int s = 0; s < SubdirsPerVolume; ++s) {
            std::string path = std::to_string(s);
            // insert returns the string itself, so the finished path is passed on: s = 7 gives
            // \DIRECTORY\NUMBER7.
            createSubdir(*subdirLink, path.insert(0, "\\DIRECTORY\\NUMBER"));
            FileRec** link = &catalog.currentSubdir->firstFile;
            for (int f = 0; f < FilesPerSubdir; ++f) {
                FileRec* file = newFileRec();
                std::string name = std::to_string(f);
                name += ".DAT";
                file->name = padded<12>(name);
                file->size = f * 37;
                file->dateTime = packDateTime({1991, 4, 12, 9, 30, 20});
                *link = file;
                link = &file->next;
            }
            // Moves on to the new record's next, so the subdirectories follow one another in
            // number order.
            subdirLink = &catalog.currentSubdir->next;
        }
    }
}

void listToFile(benchmark::State& state, char separately) {
    buildCatalogue();
    std::string path = "/tmp/velkor-list-bench-" + std::to_string(::getpid()) + ".PRN";
    long long bytes = 0;
    for (auto _ : state) {
        testPlatform().terminal.keys.clear();
        // Queued before the call, so that the answer is waiting when the listing asks for it.
        testPlatform().terminal.key(separately);
        ListOutput out;
        // Truncated at each pass, so the size taken below is that of one listing and not of all
        // passes together.
        out.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        shell.printFileName = "LIST.PRN";
        listCatalog(out);
        // Zeroed first, so a failed stat reports 0 bytes rather than a stray value.
        struct stat st {};
        ::stat(path.c_str(), &st);
        bytes = st.st_size;
    }
    ::unlink(path.c_str());
    state.counters["files"] = VolumeCount * SubdirsPerVolume * FilesPerSubdir;
    state.counters["MB_written"] = static_cast<double>(bytes) / 1e6;
    // Drops the million records, so the next benchmark does not start with them in memory.
    resetProgram();
}

void BM_List1000000FilesTogether(benchmark::State& state) {
    listToFile(state, 'N');
}
void BM_List1000000FilesSeparately(benchmark::State& state) {
    listToFile(state, 'Y');
}

BENCHMARK(BM_List1000000FilesTogether)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_List1000000FilesSeparately)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace velkor
