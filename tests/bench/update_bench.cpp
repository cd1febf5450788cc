// Reading a large tree through Update entries, next to find on the same tree.
//
// For each size the tree is made once under the temporary folder (10 files in each leaf
// directory, long names among them), then read as drive C: through updateEntries with
// scripted keys and showFilesWhileReading off. Each run also times
// `find DIR -printf '%s %T@ %p\n' > /dev/null` on the same tree; the counters give both
// times and their ratio. The sizes grow tenfold to show that the walk is linear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/options.h"
#include "browse/display_directory.h"
#include "catalog/catalog.h"
#include "shell/reset_program.h"
#include "support/test_platform.h"
#include "update/update_entries.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

// A tree of top x middle x leaf directories with 10 files in each leaf.
std::string benchTree(int top, int middle, int leaf) {
    std::string root =
        (fs::temp_directory_path() / ("velkor-bench-" + std::to_string(top) + "-" +
                                      std::to_string(middle) + "-" + std::to_string(leaf)))
            .string();
    if (fs::exists(root + "/complete"))
        return root;
    fs::remove_all(root);
    for (int t = 0; t < top; ++t)
        for (int m = 0; m < middle; ++m)
            for (int l = 0; l < leaf; ++l) {
                std::string dir = root + "/Top folder " + std::to_string(t) + "/mid" +
                                  std::to_string(m) + "/leaf" + std::to_string(l);
                fs::create_directories(dir);
                for (int f = 0; f < 5; ++f)
                    std::ofstream(dir + "/Document number " + std::to_string(f) + ".text") << f;
                for (int f = 0; f < 5; ++f)
                    std::ofstream(dir + "/file" + std::to_string(f) + ".dat") << "data";
            }
    std::ofstream(root + "/complete");
    return root;
}

double secondsOf(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_UpdateEntriesOfATree(benchmark::State& state) {
    const int top = static_cast<int>(state.range(0));
    const std::string root = benchTree(top, 10, 100);
    const std::string find = "find '" + root + "' -printf '%s %T@ %p\\n' > /dev/null";
    secondsOf(find); // the tree in the page cache for both
    double findTotal = 0, readTotal = 0;
    long files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TestPlatform& tp = installTestPlatform();
        resetProgram();
        options.showFilesWhileReading = false;
        shell.lastDriveLetter = 'C';
        tp.drives.roots['C'] = root;
        tp.drives.labels['C'] = "BENCH";
        // Drive C, keep the label, include the first subdirectory and all the rest; the Esc
        // that ends the update is typed only once the drive is asked for again, since a key
        // typed ahead would be taken by the walk's stop-on-Esc check.
        tp.terminal.type("CNYN");
        tp.terminal.beforeKey = [&tp](int keysRead) {
            if (keysRead == 4 && tp.terminal.keys.empty())
                tp.terminal.key(0x1b);
        };
        findTotal += secondsOf(find);
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        updateEntries(displayDirectory);
        readTotal +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        files = static_cast<long>(liveRecordCount());
        resetProgram();
        state.ResumeTiming();
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["records"] = static_cast<double>(files);
    state.counters["read_s"] = readTotal / runs;
    state.counters["find_s"] = findTotal / runs;
    state.counters["read_per_find"] = findTotal > 0 ? readTotal / findTotal : 0;
}

// 10,000 files in 1,000 leaf directories, then 100,000 files in 10,000.
BENCHMARK(BM_UpdateEntriesOfATree)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace velkor
