// --find with each criterion (and some together) through the real binary over a catalogue
// file of the Find tests' catalogue: the same entries, in the same order, as the full
// screen's Find over that catalogue.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_file_records.h"
#include "catalog/long_name_store.h"
#include "catalog/record_operations.h"
#include "e2e/cli_support.h"
#include "find/find_catalog.h"
#include "find/find_criteria.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// One entry as "kind volume path name": members as "M volume path archive\name".
using Entries = std::vector<std::string>;

// The three result lists, each entry as text.
struct Lists {
    Entries volumes, subdirs, files;
    bool operator==(const Lists&) const = default;
};

std::string volumeText(const VolumeRec& v) {
    return "V " + std::string(trimmedRight(v.name.view()));
}

// What the full screen's Find left in its lists, each entry with its text. Entries are
// told apart by their records (two volumes share a name); the text is taken at once, as
// the next search reuses the positions a file result keeps.
template <typename Key> using Keyed = std::vector<std::pair<Key, std::string>>;
struct Found {
    Keyed<int> volumes;
    Keyed<const SubdirRec*> subdirs;
    Keyed<const FileRec*> files;
};

std::string fileText(const FileRec& file) {
    std::string volume(trimmedRight(catalog.volumeTable[file.volumeIndex]->name.view()));
    std::string path = fullPath(*catalog.subdirTable[file.subdirIndex]);
    std::string name(trimmedRight(file.name.view()));
    if (file.memberKind == NotMember)
        return "F " + volume + " " + path + name;
    const FileRec* archive = catalog.fileTable[file.archiveIndex];
    return "M " + volume + " " + path + std::string(trimmedRight(archive->name.view())) + "\\" +
           name;
}

Found foundOnScreen() {
    Found f;
    for (int p = 1; p <= volumeResults.count(); ++p)
        f.volumes.push_back({volumeResults[p], volumeText(*catalog.volumeTable[volumeResults[p]])});
    for (int p = 1; p <= subdirResults.count(); ++p) {
        const SubdirRec* s = catalog.subdirTable[subdirResults[p].first];
        const VolumeRec& v = *catalog.volumeTable[subdirResults[p].second];
        f.subdirs.push_back(
            {s, "S " + std::string(trimmedRight(v.name.view())) + " " + fullPath(*s)});
    }
    for (const FileRec* file : catalog.fileTable)
        f.files.push_back({file, fileText(*file)});
    return f;
}

// The entries of a that b found too, in the order of a.
template <typename Key> Keyed<Key> common(const Keyed<Key>& a, const Keyed<Key>& b) {
    Keyed<Key> out;
    for (const auto& x : a)
        for (const auto& y : b)
            if (x.first == y.first) {
                out.push_back(x);
                break;
            }
    return out;
}

Found bothFound(const Found& a, const Found& b) {
    return {common(a.volumes, b.volumes), common(a.subdirs, b.subdirs), common(a.files, b.files)};
}

Lists asText(const Found& f) {
    Lists l;
    for (const auto& v : f.volumes)
        l.volumes.push_back(v.second);
    for (const auto& s : f.subdirs)
        l.subdirs.push_back(s.second);
    for (const auto& file : f.files)
        l.files.push_back(file.second);
    return l;
}

// The command line's entries in the form of the full screen's lists: its lines parted by
// kind, and, as the file list holds them, an entry for the archive ahead of a member when
// the file before is not that archive (before every member after "Multiple copies").
Lists asLists(const std::string& jsonLines, bool copies) {
    Lists l;
    std::istringstream in(jsonLines);
    std::string line, lastArchive;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        std::string kind = j["kind"], volume = j["volume"], path = j["path"], name = j["name"];
        if (kind == "volume") {
            l.volumes.push_back("V " + volume);
        } else if (kind == "directory") {
            l.subdirs.push_back("S " + volume + " " + path);
        } else if (kind == "file") {
            lastArchive = "F " + volume + " " + path + name;
            l.files.push_back(lastArchive);
        } else {
            std::string archive = "F " + volume + " " + path + std::string(j["archive"]);
            if (copies || archive != lastArchive)
                l.files.push_back(archive);
            lastArchive = archive;
            l.files.push_back("M " + volume + " " + path + std::string(j["archive"]) + "\\" + name);
        }
    }
    return l;
}

std::string described(const Lists& l) {
    std::string s;
    for (const Entries* list : {&l.volumes, &l.subdirs, &l.files})
        for (const std::string& e : *list)
            s += e + "\n";
    return s;
}

class CliFindCriteria : public FindTest {
  protected:
    void SetUp() override {
        FindTest::SetUp();
        backup1->lastUpdated = packDateTime({1989, 5, 7, 14, 3, 10});
        setLongName(*readmeTxt, "Read me first.txt");
        setLongName(*shot, "Sunset on the beach.gif");
        setLongName(*doom, "\xd0\x94\xd1\x83\xd0\xbc.exe"); // Cyrillic
        work->lastUpdated = packDateTime({1989, 5, 7, 14, 3, 10});
        int fd = ::open(folder.path("VELK.CAT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(writeCatalogRecords(fd));
        ::close(fd);
    }

    // The full screen's lists after the criterion run with the answers.
    Found onScreen(void (*find)(), const std::string& answers) {
        if (find == findMultipleCopies) {
            term().type(answers);
            term().key(KeyEsc);
            find();
        } else {
            runWithAnswers(find, answers);
        }
        return foundOnScreen();
    }

    Lists onCommandLine(const std::string& arguments, int& code) {
        CliOutcome r = runCli(folder.root(), "--find " + arguments + " --format jsonl");
        code = r.code;
        EXPECT_EQ(r.err, "") << arguments;
        return asLists(r.out, arguments.find("--copies") != std::string::npos);
    }

    void expectSame(const std::string& arguments, const Found& screen) {
        Lists expected = asText(screen);
        int code = 0;
        Lists got = onCommandLine(arguments, code);
        EXPECT_EQ(described(got), described(expected)) << arguments;
        bool none = expected.volumes.empty() && expected.subdirs.empty() && expected.files.empty();
        EXPECT_EQ(code, none ? 1 : 0) << arguments;
    }

    TempTree folder;
};

struct Criterion {
    std::string arguments; // of --find, quoted for the shell
    void (*find)();
    std::string answers; // typed at the full screen's prompts
};

} // namespace

TEST_F(CliFindCriteria, EachCriterionFindsWhatTheFindMenuFinds) {
    const Criterion cases[] = {
        {"'*.*'", findByName, "*.*\r"},
        {"--name 'readme.*'", findByName, "README.*\r"},
        {"README", findByName, "README\r"},
        {"'*.'", findByName, "*.\r"},
        {"'*\\GAMES\\'", findByName, "*\\GAMES\\\r"},
        {"'\\'", findByName, "\\\r"},
        {"BACKUP", findByName, "BACKUP\r"},
        {"'*O*'", findByName, "*O*\r"},
        {"'NOTHING*'", findByName, "NOTHING*\r"},
        // Long names: found by them as well, case-blind.
        {"'*sunset*'", findByName, "*sunset*\r"},
        {"'read me first.txt'", findByName, "read me first.txt\r"},
        {"'*ME*'", findByName, "*ME*\r"},
        {"--keyword 'GAME*'", findByKeyword, "GAME*\r"},
        {"--keyword GAMES", findByKeyword, "GAMES\r"},
        {"--keyword 'GAME?'", findByKeyword, "GAME?\r"},
        {"--keyword ''", findByKeyword, " \r"}, // a blank replaces the shown "*"
        {"--description '*LETTERS'", findByDescription, "*LETTERS\r"},
        {"--description 'old letters'", findByDescription, "old letters\r"},
        {"--description LETTERS", findByDescription, "LETTERS\r"},
        {"--description ''", findByDescription, " \r"},
        {"--size 0..0", findBySize, "0\r0\r"},
        {"--size 10..300", findBySize, "10\r300\r"},
        {"--size ..200", findBySize, "0\r200\r"},
        {"--date 1991-01-01..1991-01-01", findByDate, "010191000000010191235958"},
        {"--date 1990-12-31..1991-01-01", findByDate, "123190000000010191235958"},
        {"--date ..1989-05-07", findByDate, "010180000000050789235958"},
        {"--copies", findMultipleCopies, ""},
    };
    for (const Criterion& c : cases)
        expectSame(c.arguments, onScreen(c.find, c.answers));
    // The long names are what finds these.
    EXPECT_EQ(asText(onScreen(findByName, "*sunset*\r")).files,
              (Entries{"F BACKUP \\GAMES\\PICS.ZIP", "M BACKUP \\GAMES\\PICS.ZIP\\SHOT.GIF"}));
    EXPECT_EQ(asText(onScreen(findByName, "read me first.txt\r")).files,
              (Entries{"F BACKUP \\README.TXT"}));
}

TEST_F(CliFindCriteria, CriteriaTogetherFindWhatEachFinds) {
    struct Together {
        std::string arguments;
        Criterion first, second;
    };
    const Together cases[] = {
        {"--size 1..1000 --description ''",
         {"", findBySize, "1\r1000\r"},
         {"", findByDescription, " \r"}},
        {"--keyword 'GAME*' --name 'G*'", {"", findByKeyword, "GAME*\r"}, {"", findByName, "G*\r"}},
        {"'*.TXT' --date 1991-04-12..",
         {"", findByName, "*.TXT\r"},
         {"", findByDate, "041291000000123107235958"}},
        {"--copies --name 'A.TXT'", {"", findMultipleCopies, ""}, {"", findByName, "A.TXT\r"}},
    };
    for (const Together& c : cases) {
        Found first = onScreen(c.first.find, c.first.answers);
        Found second = onScreen(c.second.find, c.second.answers);
        expectSame(c.arguments, bothFound(first, second));
    }
}

// A pattern in UTF-8 (in a UTF-8 locale) finds a long name that code page 437 cannot hold.
TEST_F(CliFindCriteria, UnicodePatternsFindLongNames) {
    CliOutcome r =
        runCli(folder.root(), "--find '*\xd0\x94\xd1\x83\xd0\xbc*'", "LC_ALL=C.UTF-8 LANG=C.UTF-8");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\t', 7)), "BACKUP\t\\GAMES\\DOOM.EXE") << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST_F(CliFindCriteria, OnlyOnVolumesOfTheName) {
    addFile(root3, "C.TXT", 5);
    int fd = ::open(folder.path("VELK.CAT").c_str(), O_WRONLY | O_TRUNC);
    ASSERT_TRUE(fd >= 0 && writeCatalogRecords(fd));
    ::close(fd);
    Found all = onScreen(findByName, "*.TXT\r");
    Found onBackup;
    for (const auto& f : all.files)
        if (f.second.starts_with("F BACKUP ") || f.second.starts_with("M BACKUP "))
            onBackup.files.push_back(f);
    ASSERT_FALSE(onBackup.files.empty());
    ASSERT_LT(onBackup.files.size(), all.files.size());
    expectSame("'*.TXT' --volume 'back*'", onBackup);
}

} // namespace velkor
