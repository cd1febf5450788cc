// --format jsonl and csv through the real binary, read back by python3's json and csv
// modules: names, paths, descriptions and keywords holding quotes, backslashes, tabs, line
// ends, escape sequences and non-Latin letters come back as they are stored (as UTF-8), and
// csv and tsv replace the control characters unless --raw.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "catalog/catalog_file_records.h"
#include "catalog/long_name_store.h"
#include "e2e/cli_support.h"
#include "platform/cp437.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

std::string hex(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "x"; // never empty, so that fields stay apart
    for (char c : text) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Every entry as one line of hex fields: kind, volume, path, name, archive, description,
// keywords (joined by ";"), written by python3 from what its module read.
const char* const ReadJson = R"(
import json, sys
for line in open(sys.argv[1], encoding='utf-8'):
    e = json.loads(line)
    fields = [e['kind'], e['volume'], e['path'], e['name'], e.get('long_name', ''),
              e.get('archive', ''), e['description'], ';'.join(e['keywords'])]
    print(' '.join('x' + f.encode('utf-8').hex() for f in fields))
)";

const char* const ReadCsv = R"(
import csv, sys
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    rows = list(csv.DictReader(f))
for e in rows:
    fields = [e['kind'], e['volume'], e['path'], e['name'], e['long_name'], e['archive'],
              e['description'], e['keywords']]
    print(' '.join('x' + f.encode('utf-8').hex() for f in fields))
)";

// Every text as the catalogue keeps it: code page 437, but the long name UTF-8.
// A long name that is no UTF-8 comes out with U+FFFD for each stray byte.
std::string replaced(const std::string& longName) {
    std::string out = longName;
    for (const char* stray : {"\xff", "\xc3 "})
        for (std::size_t at; (at = out.find(stray)) != std::string::npos;)
            out.replace(at, 1, "\xef\xbf\xbd");
    return out;
}

struct Stored {
    std::string kind, volume, path, name, longName, archive, description, keywords;
};

class CliFormats : public ProgramTest {
  protected:
    // Texts as the catalogue keeps them: code page 437 bytes.
    const std::string label = "Q\"\\\x1b]0;X";
    const std::string path = "\\TAB\tDIR\\";
    const std::string quoted = "A\"B\\C,D.TXT";
    const std::string controls = "N\nL\x1b[2J\x7f.X";
    const std::string greek = "\xE0\xE1\xE2\xE3.TXT"; // alpha, sharp s, Gamma, pi
    const std::string describedAs = "say \"hi\"\\ \t tab\r\nnl \x1b]0;pwn\x07 \xE0\x9B";
    // Cyrillic, Japanese, an emoji, a quote, a backslash, a tab, a line end and an escape.
    const std::string longQuoted = "\xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2 \"q\" back\\slash.txt";
    const std::string longControls =
        "tab\tline\nend \x1b[31m \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80";
    const std::vector<Stored> stored = {
        {"volume", label, "", label, "", "", "", ""},
        {"directory", label, "\\", "", "", "", "", ""},
        {"directory", label, path, "TAB\tDIR", "", "", "", ""},
        {"file", label, path, quoted, longQuoted, "", describedAs, "K\"W;\x1bX"},
        {"file", label, path, controls, "bad \xff\xc3 UTF-8", "", "", ""},
        {"member", label, path, greek, longControls, controls, "\xE0\xE1\xE2", ""},
    };

    void SetUp() override {
        ProgramTest::SetUp();
        VolumeRec* v = addVolume(label);
        SubdirRec* s = addSubdir(v, path);
        FileRec* f = addFile(s, quoted, 7);
        setLongName(*f, longQuoted);
        f->description = descriptionChain({describedAs});
        f->keywords = keywordChain({"K\"W", "\x1bX"});
        FileRec* archive = addFile(s, controls, 9);
        setLongName(*archive, "bad \xff\xc3 UTF-8");
        FileRec* m = addMember(archive, greek, ZipMember, 3);
        setLongName(*m, longControls);
        m->description = descriptionChain({"\xE0\xE1\xE2"});
        int fd = ::open(folder.path("VELK.CAT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(writeCatalogRecords(fd));
        ::close(fd);
        if (std::system("command -v python3 >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "python3 is not installed";
    }

    // What python3 read from the output of the arguments, one line per entry.
    std::string readBack(const std::string& arguments, const char* script) {
        CliOutcome r = runCli(folder.root(), arguments);
        EXPECT_EQ(r.code, 0) << arguments << r.err;
        EXPECT_EQ(r.err, "") << arguments;
        folder.write("read.py", script);
        std::string command = "cd '" + folder.root() + "' && python3 read.py out.txt >read.txt";
        EXPECT_EQ(std::system(command.c_str()), 0) << arguments << "\n" << r.out;
        return fileBytes(folder.path("read.txt"));
    }

    // The same lines from what was stored, each text through shown (the long name, already
    // UTF-8, through shownLong).
    template <typename Shown, typename ShownLong>
    std::string expected(Shown shown, ShownLong shownLong) {
        std::string lines;
        for (const Stored& e : stored) {
            for (const std::string* f : {&e.kind, &e.volume, &e.path, &e.name, &e.longName,
                                         &e.archive, &e.description, &e.keywords})
                lines += hex(f == &e.longName ? shownLong(*f) : shown(*f)) +
                         (f == &e.keywords ? "\n" : " ");
        }
        return lines;
    }

    TempTree folder;
};

} // namespace

TEST_F(CliFormats, JsonLinesGiveEveryTextBack) {
    const std::string exact = expected([](const std::string& t) { return cp437ToUtf8(t); },
                                       [](const std::string& t) { return replaced(t); });
    EXPECT_EQ(readBack("--list --format jsonl", ReadJson), exact);
    EXPECT_EQ(readBack("--find '*' --format jsonl", ReadJson), exact);
    EXPECT_EQ(readBack("--find '*' --format jsonl --raw", ReadJson), exact);
    // No control character reaches the output raw, C1 and DEL included.
    CliOutcome r = runCli(folder.root(), "--list --format jsonl");
    for (std::size_t i = 0; i < r.out.size(); ++i) {
        auto c = static_cast<unsigned char>(r.out[i]);
        bool lineEnd = c == '\n' && (i + 1 == r.out.size() || r.out[i + 1] == '{');
        EXPECT_TRUE(lineEnd || (c >= 0x20 && c != 0x7F)) << "byte " << i << ": " << int(c);
    }
}

TEST_F(CliFormats, CsvGivesEveryTextBackWithControlsReplaced) {
    EXPECT_EQ(readBack("--list --format csv", ReadCsv),
              expected([](const std::string& t) { return withoutControls(cp437ToUtf8(t)); },
                       [](const std::string& t) { return withoutControls(replaced(t)); }));
    EXPECT_EQ(readBack("--find '*' --format csv --raw", ReadCsv),
              expected([](const std::string& t) { return cp437ToUtf8(t); },
                       [](const std::string& t) { return replaced(t); }));
}

TEST_F(CliFormats, TsvAndTheListingKeepEscapesFromTheTerminal) {
    for (const char* arguments : {"--find '*'", "--list", "--list --format tsv"}) {
        CliOutcome r = runCli(folder.root(), arguments);
        EXPECT_EQ(r.code, 0) << arguments << r.err;
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << arguments << r.out;
        EXPECT_EQ(r.out.find('\x07'), std::string::npos) << arguments;
        EXPECT_EQ(r.out.find('\x7f'), std::string::npos) << arguments;
    }
    // One line per entry whatever the names hold: 6 entries, 4 fields each.
    CliOutcome r = runCli(folder.root(), "--find '*'");
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 6u) << r.out;
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    EXPECT_EQ(lines[3], "Q\"\\?]0;X\t\\TAB?DIR\\A\"B\\C,D.TXT\t7\t" +
                            lines[3].substr(lines[3].rfind('\t') + 1));
    // --raw hands the bytes over as they are.
    EXPECT_NE(runCli(folder.root(), "--find '*' --raw").out.find(controls), std::string::npos);
}

} // namespace velkor
