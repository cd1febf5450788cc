// make install and make uninstall into a temporary DESTDIR: the programs and a manual page
// that man renders without a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/cli_support.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Returns the raw status of std::system, which is 0 only when make succeeds. Both output streams
// go to make.txt, overwritten by each call, so a caller must read it before calling again.
int make(const TempTree& dest, const std::string& target) {
    // BUILD is the directory that holds the binary under test.
    std::string build = std::filesystem::path(VELKOR_BINARY).parent_path().string();
    std::string command = "make -s -C '" VELKOR_SOURCE_DIR "' " + target + " BUILD='" + build +
                          "' DESTDIR='" + dest.path("stage") + "' PREFIX=/opt/vk >'" +
                          dest.path("make.txt") + "' 2>&1";
    return std::system(command.c_str());
}

} // namespace

TEST(CliInstall, InstallsTheProgramsAndAManPageThatRendersCleanly) {
    TempTree dest;
    ASSERT_EQ(make(dest, "install"), 0) << fileBytes(dest.path("make.txt"));
    // DESTDIR goes in front of PREFIX: stage plus /opt/vk gives stage/opt/vk, so nothing is looked
    // for in the real /opt.
    const std::string velkor = dest.path("stage/opt/vk/bin/velkor");
    const std::string page = dest.path("stage/opt/vk/share/man/man1/velkor.1");
    EXPECT_TRUE(std::filesystem::exists(dest.path("stage/opt/vk/bin/devezur")));
    ASSERT_TRUE(std::filesystem::exists(page));
    ASSERT_EQ(std::system(("'" + velkor + "' --version >'" + dest.path("v.txt") + "'").c_str()), 0);
    EXPECT_EQ(fileBytes(dest.path("v.txt")), "velkor 1.0\n");

    const std::string devezurPage = dest.path("stage/opt/vk/share/man/man1/devezur.1");
    ASSERT_TRUE(std::filesystem::exists(devezurPage));
    struct Page {
        std::string path;
        std::vector<const char*> parts;
    } pages[] = {{page,
                  {"KEYS", "FILES", "ENVIRONMENT", "--update", "--find", "--list", "VELK.DRV",
                   "VELKOR_PRINTER"}},
                 {devezurPage, {"--sort", "--import", "UTF-8", "short name", "EXIT STATUS"}}};
    // A missing man fails the test instead of skipping it, but not fatally, so the uninstall
    // checks below still run.
    if (std::system("command -v man >/dev/null 2>&1") != 0) {
        ADD_FAILURE() << "man is not installed (.ci/run installs man-db)";
    } else {
        for (const Page& p : pages) {
            SCOPED_TRACE(p.path);
            // The fixed width keeps line breaks independent of the terminal, and -l renders the
            // staged file itself rather than a page found by name. Warnings get a file of their
            // own, since man can exit with 0 despite them.
            std::string render = "MANWIDTH=80 man --warnings -E UTF-8 -l '" + p.path + "' >'" +
                                 dest.path("page.txt") + "' 2>'" + dest.path("warnings.txt") + "'";
            EXPECT_EQ(std::system(render.c_str()), 0);
            EXPECT_EQ(fileBytes(dest.path("warnings.txt")), "");
            std::string text = fileBytes(dest.path("page.txt"));
            for (const char* part : p.parts)
                EXPECT_NE(text.find(part), std::string::npos) << part;
        }
    }

    // Going through the same helper gives uninstall the DESTDIR and PREFIX that install had, so it
    // looks in the same tree.
    ASSERT_EQ(make(dest, "uninstall"), 0) << fileBytes(dest.path("make.txt"));
    EXPECT_FALSE(std::filesystem::exists(velkor));
    EXPECT_FALSE(std::filesystem::exists(page));
    EXPECT_FALSE(std::filesystem::exists(devezurPage));
}

} // namespace velkor
