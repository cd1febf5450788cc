// How the catalogue's records and sorts scale: a million files built, sorted and freed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "catalog/catalog.h"
#include "shell/reset_program.h"
#include "support/test_platform.h"

namespace velkor {

namespace {

// Resident memory now, in KiB. The peak (getrusage) would include what benchmarks run
// before this one left behind, so growth is measured on the current figure.
long residentKb() {
    // The second number in statm is the resident size in pages; the first is only read past. If
    // the file cannot be opened or parsed the result is 0. With pages of 4096 bytes each page
    // counts as 4 KiB.
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The steady clock never runs backwards, so a change of the system time cannot distort a
// measurement.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seven digits with leading zeros make the order of the names the order of the numbers, and fill
// the 12 characters of the name field exactly, for n up to 9,999,999.
std::string fileName(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "F%07d.ZIP", n);
    return buf;
}

// 10,000 subdirectories of 100 files in shuffled order; every tenth file has 10 members.
void buildCatalog(std::mt19937& rng) {
    createVolume("BENCH");
    SubdirRec* subdir = catalog.currentSubdir;
    setSubdirPath("\\");
    std::vector<int> order(100);
    int fileNumber = 0;
    for (int s = 0; s < 10000; ++s) {
        if (s > 0) {
            char path[32];
            // 7919 has no factor in common with 10000, so the products run through different
            // remainders and no path comes twice. They also come out of order, giving sortSubdirs
            // work to do: s = 1 gives DIR07919, s = 2 gives DIR05838.
            std::snprintf(path, sizeof path, "\\DIR%05d\\", (s * 7919) % 10000);
            createSubdir(subdir->next, path);
            subdir = catalog.currentSubdir;
        }
        // Each subdirectory gets its own block of 100 numbers, shuffled only within the block, so
        // no file name occurs twice in the volume.
        std::iota(order.begin(), order.end(), fileNumber);
        std::shuffle(order.begin(), order.end(), rng);
        fileNumber += 100;
        // Pointing at the link to fill next lets each file be appended without walking the chain.
        FileRec** link = &subdir->firstFile;
        for (int n : order) {
            FileRec* file = newFileRec();
            file->name = padded<12>(fileName(n));
            file->size = n;
            *link = file;
            link = &file->next;
            // Ten of each hundred numbers pass this test, so 10,000 subdirectories hold 100,000
            // such files and, at 10 members each, 1,000,000 members.
            if (n % 10 != 0)
                continue;
            FileRec** memberLink = &file->firstMember;
            // Counting down chains the members in reverse order of name.
            for (int m = 9; m >= 0; --m) {
                FileRec* member = newFileRec();
                member->name = padded<12>(fileName(m));
                member->memberKind = ZipMember;
                *memberLink = member;
                memberLink = &member->next;
            }
        }
    }
}

double resortEverySubdir() {
    auto start = std::chrono::steady_clock::now();
    for (SubdirRec* s = catalog.currentVolume->firstSubdir; s; s = s->next) {
        // resortFiles takes no argument and works on the current subdirectory, so this must be set
        // before each call. It is left at the volume's last one.
        catalog.currentSubdir = s;
        resortFiles();
    }
    return secondsSince(start);
}

void BM_MillionFileCatalog(benchmark::State& state) {
    installTestPlatform(); // createVolume reads the clock
    resetProgram();
    for (auto _ : state) {
        std::mt19937 rng(7);
        // Memory is read just before and just after the build, ahead of the sorts, so what they
        // allocate is not counted. The growth also includes the 10,000 subdirectory records,
        // though it is divided by files and members only.
        const long rssBefore = residentKb();
        auto start = std::chrono::steady_clock::now();
        buildCatalog(rng);
        const double build = secondsSince(start);
        const long rssAfter = residentKb();
        const double records = 2000000.0; // 1,000,000 files and 1,000,000 members

        const double resort = resortEverySubdir();
        // The first call has left every subdirectory in order, so this one times the sort on
        // sorted input.
        const double resortSorted = resortEverySubdir();
        catalog.currentVolume = catalog.volumeTable[1];
        start = std::chrono::steady_clock::now();
        sortSubdirs();
        const double subdirs = secondsSince(start);
        start = std::chrono::steady_clock::now();
        sortVolumes();
        const double volumes = secondsSince(start);
        start = std::chrono::steady_clock::now();
        emptyCatalog();
        const double freeing = secondsSince(start);

        state.counters["build_s"] = build;
        state.counters["resortFiles_s"] = resort;
        state.counters["resortFiles_sorted_s"] = resortSorted;
        state.counters["sortSubdirs_s"] = subdirs;
        state.counters["sortVolumes_s"] = volumes;
        state.counters["free_s"] = freeing;
        state.counters["bytes_per_record"] =
            static_cast<double>(rssAfter - rssBefore) * 1024.0 / records;
        std::printf("build %.3f s, resortFiles %.3f s (again, sorted: %.3f s), sortSubdirs %.4f s, "
                    "sortVolumes %.6f s, free %.3f s, %.1f bytes per file or member record "
                    "(sizeof FileRec %zu)\n",
                    build, resort, resortSorted, subdirs, volumes, freeing,
                    static_cast<double>(rssAfter - rssBefore) * 1024.0 / records, sizeof(FileRec));
    }
}
// One iteration, because each builds and frees the whole catalogue, and memory kept by the
// allocator from an earlier pass could make the growth look smaller.
BENCHMARK(BM_MillionFileCatalog)->Iterations(1)->Unit(benchmark::kMillisecond);

// sortTable on one table of n files: 0 sorted, 1 reversed, 2 random, 3 random among 50
// names, 4 reversed among 50 names, 5 random with a few names very common.
void BM_SortTable(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int shape = static_cast<int>(state.range(1));
    std::vector<FileRec*> recs;
    std::mt19937 rng(3);
    for (int k = 0; k < n; ++k) {
        FileRec* rec = newFileRec();
        // Shapes 0, 1 and 2 keep k as the key, so their names are all different and start in
        // ascending order; the steps below only rearrange them.
        int key = k;
        if (shape == 3 || shape == 4)
            key = static_cast<int>(rng() % 50);
        if (shape == 5) // a fifth of the names are one of ten, like README.TXT
            key = rng() % 5 == 0 ? static_cast<int>(rng() % 10) : k;
        rec->name = padded<12>(fileName(key));
        recs.push_back(rec);
    }
    if (shape == 4)
        std::sort(recs.begin(), recs.end(), [](const FileRec* a, const FileRec* b) {
            return compareNames(a->name, b->name) > 0;
        });
    if (shape == 1)
        std::reverse(recs.begin(), recs.end());
    if (shape == 2 || shape == 3 || shape == 5)
        std::shuffle(recs.begin(), recs.end(), rng);
    for (auto _ : state) {
        // sortTable reorders the table itself, so it is refilled from recs, which keeps the
        // prepared order, before each pass. Without this, later passes would sort a sorted table.
        state.PauseTiming();
        catalog.fileTable.clear();
        for (FileRec* rec : recs)
            catalog.fileTable.append(rec);
        state.ResumeTiming();
        sortTable(catalog.fileTable, 1, n);
    }
    state.SetComplexityN(n);
    // These records were never linked into a subdirectory, so they are released one by one.
    for (FileRec* rec : recs)
        releaseRecord(rec);
}
BENCHMARK(BM_SortTable)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace velkor
