// Reading the directories of 1,000 archives of 100 members each: the time, and the bytes
// read from the archives, which stay a small part of their size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
#include "browse/display_directory.h"
#include "catalog/catalog.h"
#include "platform/files/host_file_source.h"
#include "shell/reset_program.h"
#include "support/temp_tree.h"
#include "support/test_drives.h"
#include "support/test_platform.h"
#include "update/archive_members.h"
#include "update/update_entries.h"

namespace velkor {

namespace {

// Low byte first, as the archive headers store their numbers: le16(0x12A7) gives the bytes A7 12.
// Bits above the sixteenth are dropped, so a count or length passed here must stay below 65536.
std::string le16(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
std::string le32(unsigned v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// The modulo holds the number to two digits, so each name has exactly 12 characters, the longest
// an 8.3 name can be, and fits the buffer with its terminator.
std::string memberName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "MEMBER%02d.DAT", n % 100);
    return name;
}

// 100 stored members of memberBytes each, in the three most common formats.
std::string zipArchive(const std::string& data) {
    // The entries and the central directory grow side by side, because each directory record
    // repeats its entry's sizes and name and adds where the entry starts. With 1024 bytes of data
    // an entry takes 30 + 12 + 1024 = 1066 bytes, so member 2 starts at 2132.
    std::string local, central;
    for (int n = 0; n < 100; ++n) {
        std::string name = memberName(n);
        // Taken before the entry is appended; afterwards it would be the start of the next member.
        unsigned offset = static_cast<unsigned>(local.size());
        std::string sizes = le32(0) + le32(static_cast<unsigned>(data.size())) +
                            le32(static_cast<unsigned>(data.size()));
        local += "PK\x03\x04" + le16(10) + le16(0) + le16(0) + le16(0x7065) + le16(0x12A7) + sizes +
                 le16(static_cast<unsigned>(name.size())) + le16(0) + name + data;
        central += "PK\x01\x02" + le16(20) + le16(10) + le16(0) + le16(0) + le16(0x7065) +
                   le16(0x12A7) + sizes + le16(static_cast<unsigned>(name.size())) + le16(0) +
                   le16(0) + le16(0) + le16(0) + le32(0) + le32(offset) + name;
    }
    // The directory follows the last entry, so the size of the entries is also its offset. A
    // reader can go from this closing record straight to the directory without passing over the
    // members' data.
    return local + central + "PK\x05\x06" + le32(0) + le16(100) + le16(100) +
           le32(static_cast<unsigned>(central.size())) + le32(static_cast<unsigned>(local.size())) +
           le16(0);
}

std::string arcArchive(const std::string& data) {
    std::string bytes;
    for (int n = 0; n < 100; ++n) {
        std::string name = memberName(n);
        // The name field is 13 bytes wide whatever the name's length, so a 12-character name gets
        // one NUL.
        name.resize(13, '\0');
        bytes += "\x1A\x02" + name + le32(static_cast<unsigned>(data.size())) + le16(0x12A7) +
                 le16(0x7065) + le16(0) + le32(static_cast<unsigned>(data.size())) + data;
    }
    // The length is given because a string built from the literal alone would stop at the NUL and
    // lose the second byte of the end mark.
    return bytes + std::string("\x1A\x00", 2);
}

std::string lzhArchive(const std::string& data) {
    std::string bytes;
    for (int n = 0; n < 100; ++n) {
        std::string name = memberName(n);
        // The header's length goes in front as a single byte and leaves out the two bytes before
        // "-lh0-". Here it is 5 + 4 + 4 + 2 + 2 + 3 + 12 + 2 = 34; a much longer name would
        // overflow that byte.
        std::string header = "-lh0-" + le32(static_cast<unsigned>(data.size())) +
                             le32(static_cast<unsigned>(data.size())) + le16(0x7065) +
                             le16(0x12A7) + std::string{0x20, 0, static_cast<char>(name.size())} +
                             name + le16(0);
        bytes += std::string{static_cast<char>(header.size()), 0} + header + data;
    }
    // A header length of zero ends the archive.
    return bytes + std::string(1, '\0');
}

struct ArchiveDirectory {
    std::string dir;
    std::vector<std::pair<std::string, std::string>> files; // host path, catalogued name
    std::int64_t totalBytes = 0;
};

// Built on the first call and shared by both benchmarks, so the thousand files are written once
// and outside the timed loops. The formats take turns by i % 3, which gives 334 ZIP, 333 ARC and
// 333 LZH files, about 103 MB together.
const ArchiveDirectory& archiveDirectory() {
    static ArchiveDirectory d = [] {
        ArchiveDirectory made;
        // Static, so that the folder outlives the lambda that fills it.
        static TempTree folder;
        made.dir = folder.root();
        std::string data(1024, 'd');
        std::string kinds[3] = {zipArchive(data), arcArchive(data), lzhArchive(data)};
        const char* extensions[3] = {".ZIP", ".ARC", ".LZH"};
        for (int i = 0; i < 1000; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "A%04d%s", i, extensions[i % 3]);
            std::string path = made.dir + "/" + name;
            std::ofstream(path, std::ios::binary) << kinds[i % 3];
            made.files.emplace_back(path, name);
            made.totalBytes += static_cast<std::int64_t>(kinds[i % 3].size());
        }
        return made;
    }();
    return d;
}

void BM_ReadThousandArchivesOfHundredMembers(benchmark::State& state) {
    const ArchiveDirectory& d = archiveDirectory();
    installTestPlatform();
    resetProgram();
    std::int64_t members = 0;
    std::int64_t bytesRead = 0;
    for (auto _ : state) {
        // Taken anew in each pass, so bytesRead ends as the figure of the last pass alone, while
        // members adds up over all passes and is divided by their number below.
        std::int64_t before = bytesReadByProcess();
        for (const auto& [path, name] : d.files) {
            FileRec* file = newFileRec();
            file->name = padded<12>(name);
            file->size = static_cast<std::int32_t>(std::filesystem::file_size(path));
            HostFileSource source;
            if (source.open(path))
                readArchive(*file, source);
            for (FileRec* m = file->firstMember; m; m = m->next)
                ++members;
            // Freed within the pass, so that records do not pile up from one pass to the next.
            freeFile(file);
        }
        bytesRead = bytesReadByProcess() - before;
    }
    state.counters["archives"] = 1000;
    state.counters["members"] =
        benchmark::Counter(static_cast<double>(members) / static_cast<double>(state.iterations()));
    state.counters["archiveMB"] = static_cast<double>(d.totalBytes) / (1 << 20);
    state.counters["readKB"] = static_cast<double>(bytesRead) / 1024;
    state.counters["readPerArchive"] = static_cast<double>(bytesRead) / 1000;
}
BENCHMARK(BM_ReadThousandArchivesOfHundredMembers)->Unit(benchmark::kMillisecond);

// The same directory read as drive C: by Update entries, the files not shown.
void BM_UpdateDriveOfThousandArchives(benchmark::State& state) {
    const ArchiveDirectory& d = archiveDirectory();
    TestPlatform& tp = installTestPlatform();
    resetProgram();
    tp.drives.roots['C'] = d.dir;
    tp.drives.labels['C'] = "BENCH";
    shell.lastDriveLetter = 'C';
    options.showFilesWhileReading = false;
    std::int64_t bytesRead = 0;
    std::int64_t members = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts from an empty catalogue and the same typed keys, so it reads the whole
        // drive again. This and the first byte count are done while the clock is stopped.
        emptyCatalog();
        tp.terminal.keys.clear();
        tp.terminal.type("CN");
        tp.terminal.key(KeyEsc);
        std::int64_t before = bytesReadByProcess();
        state.ResumeTiming();
        updateEntries(displayDirectory);
        bytesRead = bytesReadByProcess() - before;
    }
    // The catalogue is emptied only at the start of a pass, so the last pass's records are still
    // here to be counted. That makes the count one pass's worth, with no division by the
    // iterations.
    for (FileRec* f = catalog.volumeTable[1]->firstSubdir->firstFile; f; f = f->next)
        for (FileRec* m = f->firstMember; m; m = m->next)
            ++members;
    state.counters["members"] = static_cast<double>(members);
    state.counters["archiveMB"] = static_cast<double>(d.totalBytes) / (1 << 20);
    state.counters["readKB"] = static_cast<double>(bytesRead) / 1024;
    state.counters["readPerArchive"] = static_cast<double>(bytesRead) / 1000;
}
BENCHMARK(BM_UpdateDriveOfThousandArchives)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace velkor
