// --find through the real binary: files and archive members by name pattern, one
// tab-separated line each, and exit code 1 when nothing matches.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/cli_support.h"
#include "support/temp_tree.h"

namespace velkor {

TEST(CliFind, FilesAndMembersByNameOneLineEach) {
    if (std::system("command -v zip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "zip is not installed";
    TempTree work;
    const std::time_t then = 1600000000; // 09/13/20 12:26:40 in UTC
    std::ofstream(work.path("VELK.DRV")) << "C: " << work.path("tree") << " = Work\n";
    work.file("tree/README.TXT", 10, then);
    work.file("tree/DOCS/A.DOC", 20, then);
    work.file("tree/DOCS/B.DOC", 30, then + 2);
    work.file("tree/DOCS/A.DOCX.BAK", 1, then); // not 8.3: a short name of its own
    work.file("ONE.TXT", 100, then);
    work.file("ONE.DOC", 200, then);
    const std::string utc = "TZ=UTC0; export TZ;";
    ASSERT_EQ(std::system(("cd '" + work.root() + "' && " + utc +
                           " zip -q tree/DOCS/PACK.ZIP ONE.TXT ONE.DOC")
                              .c_str()),
              0);
    work.touch("tree/DOCS/PACK.ZIP", then);
    ASSERT_EQ(runCli(work.root(), "--update C:", utc).code, 0);

    const std::string a = "WORK\t\\DOCS\\A.DOC\t20\t09/13/20 12:26:40\n";
    const std::string b = "WORK\t\\DOCS\\B.DOC\t30\t09/13/20 12:26:42\n";
    const std::string pack = "WORK\t\\DOCS\\PACK.ZIP\t";
    const std::string memberDoc = "WORK\t\\DOCS\\PACK.ZIP\\ONE.DOC\t200\t09/13/20 12:26:40\n";
    const std::string memberTxt = "WORK\t\\DOCS\\PACK.ZIP\\ONE.TXT\t100\t09/13/20 12:26:40\n";
    struct Case {
        std::string pattern;
        int code;
        std::string out; // the lines, or for "*" their start
    };
    const Case cases[] = {
        {"'*.doc'", 0, a + b + memberDoc},
        {"one.txt", 0, memberTxt},
        {"'?.DOC'", 0, a + b},
        {"A.DOC", 0, a},
        {"'*.Z*'", 0, ""}, // checked below: the archive's own line
        {"'NOPE*'", 1, ""},
        {"README", 1, ""}, // without a wildcard the whole name must match
    };
    for (const Case& c : cases) {
        CliOutcome r = runCli(work.root(), "--find " + c.pattern);
        EXPECT_EQ(r.code, c.code) << c.pattern << r.err;
        EXPECT_EQ(r.err, "") << c.pattern;
        if (c.pattern == "'*.Z*'")
            EXPECT_EQ(r.out.substr(0, pack.size()), pack) << r.out;
        else
            EXPECT_EQ(r.out, c.out) << c.pattern;
    }

    // Every entry, each member right after its archive, through a pipe.
    std::string piped =
        "cd '" + work.root() + "' && '" VELKOR_BINARY "' --find '*' </dev/null | cat >all.txt";
    ASSERT_EQ(std::system(piped.c_str()), 0);
    std::string all = fileBytes(work.path("all.txt"));
    std::size_t at = all.find(pack);
    ASSERT_NE(at, std::string::npos) << all;
    std::string afterArchive = all.substr(all.find('\n', at) + 1);
    EXPECT_EQ(afterArchive.substr(0, memberDoc.size() + memberTxt.size()), memberDoc + memberTxt)
        << all;
    EXPECT_NE(all.find("WORK\t\\README.TXT\t10\t"), std::string::npos) << all;
    EXPECT_NE(all.find("WORK\t\\DOCS\\ADOC"), std::string::npos) << "the short name: " << all;
}

} // namespace velkor
