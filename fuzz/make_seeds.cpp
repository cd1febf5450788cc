// Writes the seed files of the fuzz targets that read what the program writes: a small
// catalogue (two volumes, subdirectories, files, members, keywords, descriptions) and the
// option file, both written by the program itself; and, given a third folder, a PAK, a ZOO
// and an LBR archive put together by the suite's encoders (no packaged tool writes them)
// into its fuzz_pak, fuzz_zoo and fuzz_lbr.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "archives/archive_builders.h"
#include "catalog/catalog_file_records.h"
#include "fuzz_support.h"
#include "shell/option_file.h"

using namespace velkor;

namespace {

std::string text(const std::string& t) {
    return std::string(1, static_cast<char>(t.size())) + t;
}

std::string int32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The records spelled out once; the program's reader and writer give the seed its form.
std::string sampleCatalog() {
    const std::uint32_t when = (9u << 25) | (5u << 21) | (7u << 16) | (14u << 11);
    std::string s;
    s += 'V' + text("WORK") + int32(1000) + int32(2000) + int32(when);
    s += 'D' + text("The work disk");
    s += 'T' + text("PROJECTS  BACKUP");
    s += 'S' + text("\\");
    s += 'F' + text("README.TXT") + int32(when) + int32(120);
    s += 'D' + text("Read this first");
    s += 'F' + text("TOOLS.ZIP") + int32(when) + int32(5000);
    s += 'A' + std::string(1, '\2') + text("A.EXE") + int32(when) + int32(300);
    s += 'A' + text("B.DOC") + int32(when) + int32(400);
    // Long names in extension records: x, a kind, hex pairs, a dot; and one of a later kind.
    s += "xn4c6f6e67206e616d652e646f63."; // "Long name.doc", for the member B.DOC
    s += "xq00ff.";
    s += 'S' + text("\\SRC\\LIB\\");
    s += "xn536f7572636573."; // "Sources", for LIB
    s += 'F' + text("MAIN.C") + int32(when) + int32(2345);
    s += 'T' + text("SOURCE");
    s += 'V' + text("ARCHIVE") + int32(0) + int32(0) + int32(when);
    s += 'S' + text("\\");
    return s;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// The archives of the kinds no tool makes, with comments where the kind has them (a PAK's
// follow its end mark).
bool writeEncodedArchives(const std::string& root) {
    std::string pak = arcArchive({{"README.TXT", std::string(40, 'r')}, {"MAIN.C", "int x;\n"}});
    pak += pakRecord(1, 1, "The first file to read") + pakRecord(0, 0, "");
    std::string lbr = lbrEntry(0, "", "", 1) + lbrEntry(0, "README", "TXT", 1, std::string(16, 1)) +
                      lbrEntry(0xFE, "GONE", "DOC", 1) + lbrEntry(0, "MAIN", "C", 1);
    while (lbr.size() < 128)
        lbr += lbrEntry(0xFF, "", "", 0);
    lbr += std::string(3 * 128, '\x1A');
    return writeFile(root + "/fuzz_pak/made.pak", pak) &&
           writeFile(root + "/fuzz_zoo/made.zoo",
                     zooArchive({{"readme.txt", 40, 0, "A member comment"}, {"gone.doc", 5, 1}},
                                "An archive comment")) &&
           writeFile(root + "/fuzz_lbr/made.lbr", lbr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_seeds CATALOG_DIR OPTION_DIR [FUZZ_DIR]\n");
        return 2;
    }
    fuzzSetUp();
    std::string sample = sampleCatalog();
    int in = fuzzMemoryFile(reinterpret_cast<const std::uint8_t*>(sample.data()), sample.size());
    int out = memfd_create("seed", 0);
    if (!readCatalogRecords(in) || out < 0 || !writeCatalogRecords(out))
        return 1;
    bool ok = writeFile(std::string(argv[1]) + "/sample.cat", fuzzFileBytes(out)) &&
              writeFile(std::string(argv[2]) + "/defaults.opt", formatOptionFile()) &&
              (argc == 3 || writeEncodedArchives(argv[3]));
    return ok ? 0 : 1;
}
