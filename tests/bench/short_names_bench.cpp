// Short names for the names of one large folder: 200,000 long names sharing their start
// (camera files, numbered logs), beside 200,000 valid 8.3 names. The first must stay within
// a small factor of the second: no rescan of the numbers taken per collision.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/drives/drive_short_names.h"

namespace velkor {

namespace {

constexpr int FolderSize = 200000;

void runShortNames(benchmark::State& state, const std::vector<std::string>& names) {
    std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<ShortString<12>> shorts;
    for (auto _ : state) {
        makeShortNames(views, shorts);
        benchmark::DoNotOptimize(shorts.data());
    }
    state.counters["names"] = static_cast<double>(names.size());
}

void BM_ShortNamesOfLongNamesSharingAPrefix(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 1; i <= FolderSize; ++i) {
        std::string number = std::to_string(i);
        names.push_back("file" + std::string(6 - number.size(), '0') + number + ".dat");
    }
    runShortNames(state, names);
}
BENCHMARK(BM_ShortNamesOfLongNamesSharingAPrefix)->Unit(benchmark::kMillisecond);

void BM_ShortNamesOfValid83Names(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 1; i <= FolderSize; ++i) {
        std::string number = std::to_string(i);
        names.push_back("F" + std::string(7 - number.size(), '0') + number + ".DAT");
    }
    runShortNames(state, names);
}
BENCHMARK(BM_ShortNamesOfValid83Names)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace velkor
