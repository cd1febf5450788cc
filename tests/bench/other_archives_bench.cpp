// Today's archives listed beside the tools a user would run on them, in one run: the bytes
// read and the time for a 1 GB plain tar of 10,000 members and a 1 GB 7z (against tar -tf and
// 7z l), and the time per compressed megabyte of a .tar.gz and a .tar.zst (against tar -tzf
// and tar --zstd -tf). The archives are made in a temporary folder when the benchmark starts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/options.h"
#include "catalog/catalog.h"
#include "catalog/record_operations.h"
#include "platform/files/host_file_source.h"
#include "shell/reset_program.h"
#include "support/temp_tree.h"
#include "support/test_platform.h"
#include "update/archive_members.h"

namespace velkor {

namespace {

bool shell(const std::string& command) {
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

// The archives, made once: a tree of 10,000 files of 100 KB (1 GB) as a plain tar and a
// stored 7z, and 256 MB of text (random bytes in base64, which packs to about three
// quarters) in 64 files as .tar.gz and .tar.zst. With VELKOR_BENCH_SMALL set (CI's one quick
// run of every benchmark) a hundredth of the files and a thousandth of the bytes.
struct Archives {
    TempTree folder;
    bool made = false;
    Archives() {
        const bool small = std::getenv("VELKOR_BENCH_SMALL") != nullptr;
        const std::string folders = small ? "10" : "100";
        const std::string files = small ? "10" : "100";
        const std::string fileBytes = small ? "1024" : "102400";
        const std::string texts = small ? "4" : "64";
        const std::string textBytes = small ? "65536" : "4194304";
        std::string root = folder.root();
        made = shell("cd '" + root + "' && mkdir t && cd t && for d in $(seq " + folders +
                     "); do mkdir $d; for f in $(seq " + files + "); do head -c " + fileBytes +
                     " /dev/urandom > $d/$f.dat; done; done && tar -cf ../big.tar . && "
                     "7z a -bd -mx=0 ../big.7z . && cd .. && rm -rf t && mkdir r && "
                     "for f in $(seq " +
                     texts + "); do base64 /dev/urandom | head -c " + textBytes +
                     " > r/$f.txt; done && tar -czf c.tar.gz r && "
                     "tar --zstd -cf c.tar.zst r && rm -rf r");
    }
    std::string path(const char* name) const { return folder.root() + "/" + name; }
};

const Archives& archives() {
    static Archives made;
    return made;
}

double secondsOf(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    shell(command);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Lists the archive as the drive scan does, each iteration from a fresh record; the peer's
// time on the same file is measured once the benchmark has run, so both see a warm cache.
void listArchive(benchmark::State& state, const char* name, const char* peer) {
    const Archives& a = archives();
    if (!a.made) {
        state.SkipWithError("the archives could not be made (tar, 7z, gzip, zstd)");
        return;
    }
    installTestPlatform();
    resetProgram();
    const std::string path = a.path(name);
    const double size = static_cast<double>(std::filesystem::file_size(path));
    std::int64_t read = 0;
    int members = 0;
    for (auto _ : state) {
        FileRec* file = newFileRec();
        file->name = padded<12>("BENCH.XYZ");
        HostFileSource source;
        source.open(path);
        std::int64_t before = bytesReadByProcess();
        readArchive(*file, source, name);
        read = bytesReadByProcess() - before;
        members = 0;
        for (const FileRec* m = file->firstMember; m; m = m->next)
            ++members;
        freeFile(file);
    }
    double ours = 0;
    for (int i = 0; i < 3; ++i) {
        auto start = std::chrono::steady_clock::now();
        FileRec* file = newFileRec();
        file->name = padded<12>("BENCH.XYZ");
        HostFileSource source;
        source.open(path);
        readArchive(*file, source, name);
        freeFile(file);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ours /= 3;
    double theirs = 0;
    for (int i = 0; i < 3; ++i)
        theirs += secondsOf(std::string(peer) + " '" + path + "'");
    theirs /= 3;
    state.counters["members"] = members;
    state.counters["MB"] = size / 1e6;
    state.counters["read_MB"] = static_cast<double>(read) / 1e6;
    state.counters["read_pct"] = 100.0 * static_cast<double>(read) / size;
    state.counters["ms_per_MB"] = 1000.0 * ours / (size / 1e6);
    state.counters["peer_ms"] = 1000.0 * theirs;
    state.counters["vs_peer"] = theirs > 0 ? ours / theirs : 0;
    state.SetLabel(std::string("against ") + peer);
}

void BM_OtherArchivePlainTar(benchmark::State& state) {
    listArchive(state, "big.tar", "tar -tf");
}
void BM_OtherArchiveSevenZip(benchmark::State& state) {
    listArchive(state, "big.7z", "7z l");
}
void BM_OtherArchiveTarGz(benchmark::State& state) {
    listArchive(state, "c.tar.gz", "tar -tzf");
}
void BM_OtherArchiveTarZst(benchmark::State& state) {
    listArchive(state, "c.tar.zst", "tar --zstd -tf");
}

BENCHMARK(BM_OtherArchivePlainTar)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OtherArchiveSevenZip)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OtherArchiveTarGz)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OtherArchiveTarZst)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace velkor
