// --find reads the catalogue file record by record without building the catalogue: over odd
// files (bytes that are no tag, records out of order, a volume without subdirectories, an
// emptied path, extension records known, unknown and damaged) and over every cut of such a
// file, --find '*' gives exactly the entries --list gives from the catalogue it reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "e2e/cli_support.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

std::string text(std::string_view t) {
    return std::string(1, static_cast<char>(t.size())) + std::string(t);
}
std::string int32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}
std::string hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

const std::uint32_t Date = (11u << 25) | (4u << 21) | (12u << 16) | (9u << 11) | (30u << 5);

std::string volume(std::string_view name, std::uint32_t used = 100, std::uint32_t free = 200) {
    return "V" + text(name) + int32(used) + int32(free) + int32(Date);
}
std::string entry(char tag, std::string_view name, std::uint32_t size) {
    return std::string(1, tag) + text(name) + int32(Date) + int32(size);
}
std::string longName(std::string_view name) {
    return "xn" + hex(name) + ".";
}

// A file that is a catalogue, and uses what a reader must pass over or put right.
std::string oddCatalogue() {
    std::string f;
    f += volume("WORK") + "D" + text("the work disk") + "T" + text("WORK      OLD");
    f += longName("a volume has no long name");
    f += "S" + text("\\");
    f +=
        entry('F', "A.TXT", 5) + "D" + text("a \"file\"") + longName("A file with a long name.txt");
    f += "A\x02" + text("M1.DOC").substr(0) + int32(Date) + int32(7);
    f += "D" + text("first member") + longName("Member One.doc");
    f += entry('A', "M2", 0) + "xq00ff."; // an extension of a kind nobody knows
    f += "Z\x01";                         // bytes that are no tag
    f += entry('F', "B", 9) + "xnZZ.";    // a damaged extension, dropped
    f += "S" + text("\\LONG\\PATH\\THAT\\IS\\LONGER\\THAN\\23\\") + longName("Long Path Folder");
    f += entry('F', "C.DAT", 3000000000u) + "T" + text("K1        K2") + "T" + text("K3");
    f += "D" + text("replaced") + "D" + text(std::string(255, 'x'));
    f += volume("EMPTY") + "D" + text("no subdirectory: the root is given");
    f += volume("ODD");
    f += entry('F', "STRAY", 1) + "D" + text("a file before any subdirectory is skipped");
    f += "S" + text("\\");
    f += "A\x03" + text("STRAYM") + int32(Date) + int32(1); // a member before any file
    f += entry('F', "OK", 2);
    f += volume("THIRD") + "S" + text("") + entry('F', "IN.EMP", 4); // an emptied path
    // Sizes and space past 2 GB, and a disk identity; the next volume and file have none.
    const std::string eightGb = hex(std::string("\0\0\0\0\x02\0\0\0", 8));
    f += volume("BIG", 0x7FFFFFFF, 0x7FFFFFFF) + "xu" + eightGb + ".xf" + eightGb + ".";
    f += "xi" + hex("FAT 1A2B-3C4D") + ".";
    f += "S" + text("\\") + entry('F', "HUGE.ISO", 0x7FFFFFFF) + "xz" + eightGb + ".";
    f += entry('F', "FULL.BIN", 0x7FFFFFFF); // the field's limit, no size record: 2 GB - 1
    f += volume("SMALL") + "S" + text("\\");
    return f;
}

} // namespace

TEST(CliFindStream, FindsWhatTheCatalogueReadHoldsAtEveryCut) {
    TempTree folder;
    const std::string whole = oddCatalogue();
    int compared = 0;
    for (std::size_t cut = whole.size();; --cut) {
        folder.write("VELK.CAT", whole.substr(0, cut));
        CliOutcome listed = runCli(folder.root(), "--list --format jsonl");
        CliOutcome found = runCli(folder.root(), "--find '*' --format jsonl");
        EXPECT_EQ(found.out, listed.out) << "cut at " << cut;
        // Lines that need no descriptions read the file passing over their texts.
        EXPECT_EQ(runCli(folder.root(), "--find '*'").out,
                  runCli(folder.root(), "--list --format tsv").out)
            << "cut at " << cut;
        const std::string cutShort = "ends in the middle of a record";
        EXPECT_EQ(found.err.find(cutShort) != std::string::npos,
                  listed.err.find(cutShort) != std::string::npos)
            << "cut at " << cut << "\n"
            << found.err << "\n"
            << listed.err;
        EXPECT_EQ(found.code, found.out.empty() ? 1 : 0) << "cut at " << cut << found.err;
        if (cut == whole.size()) {
            EXPECT_EQ(found.err, "");
            // Every kind of entry, the long names and the full size among them.
            for (const char* part :
                 {"\"kind\":\"volume\"", "\"name\":\"EMPTY\"", "\"path\":\"\\\\\",\"name\":\"\"",
                  "\"long_name\":\"A file with a long name.txt\"",
                  "\"long_name\":\"Member One.doc\"", "\"long_name\":\"Long Path Folder\"",
                  "\"archive\":\"A.TXT\"", "\"name\":\"IN.EMP\"",
                  "\"keywords\":[\"K1\",\"K2\",\"K3\"]"})
                EXPECT_NE(found.out.find(part), std::string::npos) << part << "\n" << found.out;
            EXPECT_EQ(found.out.find("STRAY"), std::string::npos) << found.out;
            EXPECT_EQ(found.out.find("replaced"), std::string::npos) << found.out;
        }
        ++compared;
        if (cut == 0)
            break;
        // Every cut near the start and the end, every seventh between: each kind of record
        // is cut somewhere.
        if (cut > 40 && cut < whole.size() - 40)
            cut -= 6;
    }
    EXPECT_GT(compared, 100);
}

TEST(CliFindStream, WhatIsNoCatalogueIsRefused) {
    TempTree folder;
    const std::string cases[] = {
        "",                         // empty
        "# services\nftp 21/tcp\n", // text
        volume("A") + "Q",          // a first volume followed by no subdirectory
        volume("A") + "xnZZ.",      // damaged so early
    };
    for (const std::string& bytes : cases) {
        folder.write("VELK.CAT", bytes);
        CliOutcome r = runCli(folder.root(), "--find '*'");
        EXPECT_EQ(r.code, 1) << bytes;
        EXPECT_EQ(r.out, "") << bytes;
        EXPECT_EQ(r.err, "velkor: VELK.CAT is not a catalog file\n") << bytes;
    }
}

} // namespace velkor
