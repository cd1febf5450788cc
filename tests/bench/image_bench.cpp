// Reading large images as drives: a 700 MB CD image of 10,000 files and a 2 GB FAT32 image
// of 100,000 files, each walked whole (every directory listed, label and space asked) as the
// update walks a drive. The counters give the files listed and the bytes read from the
// image, which stay a few megabytes however large the image is.
//
// The images are made once under the temporary folder with genisoimage and with mkfs.fat
// and mtools, and kept sparse: the CD's files are sparse host files (the image is written
// through dd conv=sparse) and the FAT32 files are empty, so neither takes its size on disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/files/image_file_source.h"
#include "platform/images/image_drive.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

std::string benchFolder(const std::string& name) {
    return (fs::temp_directory_path() / ("velkor-bench-" + name)).string();
}

bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// 100 folders of 100 files of 70 KB: 700 MB.
std::string cdImage() {
    const std::string dir = benchFolder("iso");
    const std::string image = dir + "/cd.iso";
    if (fs::exists(dir + "/complete"))
        return image;
    fs::remove_all(dir);
    for (int d = 0; d < 100; ++d) {
        const std::string folder = dir + "/tree/DIR" + std::to_string(d);
        fs::create_directories(folder);
        for (int f = 0; f < 100; ++f)
            fs::resize_file((std::ofstream(folder + "/FILE" + std::to_string(f) + ".DAT"),
                             folder + "/FILE" + std::to_string(f) + ".DAT"),
                            70 * 1024);
    }
    if (!run("genisoimage -quiet -V BENCHCD -o /dev/stdout '" + dir + "/tree' | dd of='" + image +
             "' bs=1M conv=sparse status=none"))
        return std::string();
    std::ofstream(dir + "/complete");
    return image;
}

// 100 folders of 1,000 empty files in a 2 GB FAT32 volume.
std::string fat32Image() {
    const std::string dir = benchFolder("fat32");
    const std::string image = dir + "/disk.img";
    if (fs::exists(dir + "/complete"))
        return image;
    fs::remove_all(dir);
    fs::create_directories(dir + "/files");
    for (int f = 0; f < 1000; ++f)
        std::ofstream(dir + "/files/F" + std::to_string(f) + ".DAT");
    std::string script = "cd '" + dir + "' && truncate -s 2G disk.img && mkfs.fat -F 32 -n " +
                         "BENCHFAT disk.img >/dev/null && export MTOOLS_SKIP_CHECK=1";
    for (int d = 0; d < 100; ++d)
        script += " && mmd -i disk.img ::/DIR" + std::to_string(d) +
                  " && mcopy -i disk.img files/* ::/DIR" + std::to_string(d) + "/";
    if (!run(script))
        return std::string();
    std::ofstream(dir + "/complete");
    return image;
}

// Lists every directory of the drive; the number of entries listed.
std::int64_t walkDrive(ImageDrive& drive) {
    std::int64_t listed = 0;
    std::vector<DirEntry> entries;
    std::function<void(const std::string&)> walk = [&](const std::string& path) {
        if (drive.listDirectory(path, entries) != DriveNoMoreFiles)
            return;
        listed += static_cast<std::int64_t>(entries.size());
        std::vector<std::string> children;
        for (const DirEntry& e : entries)
            if ((e.attributes & AttrDirectory) && e.name.view() != "." && e.name.view() != "..")
                children.push_back(path + e.name.str() + "\\");
        for (const std::string& child : children)
            walk(child);
    };
    std::string label;
    drive.findVolumeLabel(label);
    walk("\\");
    benchmark::DoNotOptimize(drive.diskFree());
    benchmark::DoNotOptimize(drive.diskSize());
    return listed;
}

void walkImage(benchmark::State& state, const std::string& image) {
    if (image.empty()) {
        state.SkipWithError("the image could not be made (genisoimage, mtools, dosfstools?)");
        return;
    }
    std::int64_t listed = 0;
    std::int64_t read = 0;
    for (auto _ : state) {
        const std::int64_t before = hostBytesRead();
        ImageDrive drive(image);
        listed = walkDrive(drive);
        read = hostBytesRead() - before;
    }
    state.counters["entries"] = static_cast<double>(listed);
    state.counters["bytes_read"] = static_cast<double>(read);
    state.counters["image_bytes"] = static_cast<double>(fs::file_size(image));
}

void BM_WalkCdImage700MB(benchmark::State& state) {
    walkImage(state, cdImage());
}

void BM_WalkFat32Image2GB(benchmark::State& state) {
    walkImage(state, fat32Image());
}

} // namespace

BENCHMARK(BM_WalkCdImage700MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkFat32Image2GB)->Unit(benchmark::kMillisecond);

} // namespace velkor
