// The real program in tmux, printing to a command that does not take the listing: Esc
// stops printing at once, and an ending signal while it waits still keeps the changes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program itself, not the print command it started: the process named velkor that
// runs in the folder.
int velkorPid(const fs::path& folder) {
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator("/proc", failed)) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream comm(entry.path() / "comm");
        std::string command;
        std::getline(comm, command);
        if (command == "velkor" && fs::read_symlink(entry.path() / "cwd", failed) == folder)
            return std::stoi(name);
    }
    return -1;
}

// Drive C: is a folder of files (enough for a listing larger than a pipe holds when
// many is set), the printer the given command line.
std::unique_ptr<TmuxSession> startPrinting(const std::string& printer, bool many) {
    auto s = std::make_unique<TmuxSession>(80, 25);
    fs::path disk = s->folder() / "disk";
    fs::create_directories(disk);
    std::ofstream(disk / "README.TXT") << "hello\r\n";
    for (int i = 0; many && i < 2000; ++i)
        std::ofstream(disk / ("F" + std::to_string(i) + ".DAT")) << i;
    std::ofstream(s->folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    EXPECT_TRUE(writeTestOptionFile(s->folder() / "VELK.OPT"));
    EXPECT_TRUE(s->startProgram("env", {"VELKOR_PRINTER=" + printer, VELKOR_BINARY}));
    return s;
}

// From the title screen: drive C: read as MYDISK (a change to keep), then List, Printer,
// together; returns once printing is under way. Many: the files of startPrinting(.., true).
void catalogueAndPrint(TmuxSession& s, bool many) {
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    ASSERT_TRUE(s.waitForScreenText(many ? "F0.DAT" : "README.TXT", std::chrono::seconds(30)))
        << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Which drive", std::chrono::seconds(30))) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    s.sendText("L");
    ASSERT_TRUE(s.waitForScreenText("Printer")) << s.dump();
    s.sendText("P");
    ASSERT_TRUE(s.waitForScreenText("separately")) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("Printing")) << s.dump();
}

class PrintE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    }
};

TEST_F(PrintE2E, EscStopsACommandThatNeverReadsWithinASecond) {
    for (bool many : {false, true}) {
        SCOPED_TRACE(many ? "a listing larger than the pipe" : "a small listing");
        auto session = startPrinting("sleep 100000", many);
        TmuxSession& s = *session;
        ASSERT_NO_FATAL_FAILURE(catalogueAndPrint(s, many));
        s.sendKey("Escape");
        ASSERT_TRUE(s.waitForScreenText("Stop printing? ", std::chrono::seconds(1))) << s.dump();
        auto asked = std::chrono::steady_clock::now();
        s.sendText("Y");
        ASSERT_TRUE(s.waitForScreenText("Could not write to printer", std::chrono::seconds(1)))
            << s.dump();
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
        // The screen and the catalogue are as they were: the menu comes back, and the
        // catalogue read before is saved whole.
        s.sendKey("Enter");
        ASSERT_TRUE(s.waitForScreenText("Printer")) << s.dump();
        s.sendKey("Escape");
        ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
        s.sendKey("Escape");
        ASSERT_TRUE(s.waitForScreenText("really want to quit")) << s.dump();
        s.sendText("Y");
        ASSERT_TRUE(s.waitForScreenText("save this catalog")) << s.dump();
        s.sendText("Y");
        ASSERT_TRUE(s.waitForScreenText("filename for saving?")) << s.dump();
        s.sendKey("Enter");
        EXPECT_EQ(s.waitForExit(), 0) << s.dump();
        std::string saved = fileBytes(s.folder() / "VELK.CAT");
        EXPECT_EQ(saved.substr(0, 8), "V\x06MYDISK");
        EXPECT_NE(saved.find("README"), std::string::npos);
    }
}

TEST_F(PrintE2E, NAtTheQuestionGoesOnWaiting) {
    auto session = startPrinting("sleep 100000", false);
    TmuxSession& s = *session;
    ASSERT_NO_FATAL_FAILURE(catalogueAndPrint(s, false));
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Stop printing? ", std::chrono::seconds(1))) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitUntil([](const std::vector<std::string>& rows) {
        for (const std::string& row : rows)
            if (row.find("Stop printing?") != std::string::npos)
                return false;
        return true;
    })) << s.dump();
    EXPECT_FALSE(s.waitForScreenText("Could not write to printer", std::chrono::milliseconds(500)));
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Stop printing? ", std::chrono::seconds(1))) << s.dump();
    s.sendText("Y");
    EXPECT_TRUE(s.waitForScreenText("Could not write to printer", std::chrono::seconds(1)))
        << s.dump();
}

// A command that ends at once, or closes its input and goes on, is a write error that
// comes by itself: nothing waits for it.
TEST_F(PrintE2E, ACommandThatDoesNotReadIsAWriteErrorAtOnce) {
    for (const char* printer : {"true", "exec 0<&-; sleep 100000"}) {
        SCOPED_TRACE(printer);
        auto session = startPrinting(printer, true);
        TmuxSession& s = *session;
        ASSERT_NO_FATAL_FAILURE(catalogueAndPrint(s, true));
        ASSERT_TRUE(s.waitForScreenText("Could not write to printer", std::chrono::seconds(3)))
            << s.dump();
        s.sendKey("Enter");
        ASSERT_TRUE(s.waitForScreenText("Printer")) << s.dump();
        s.sendKey("Escape");
        ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
        ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(s));
    }
}

// Whether a process runs the command line "sleep SECONDS".
bool sleepRunning(const std::string& seconds) {
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator("/proc", failed)) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::string line(std::istreambuf_iterator<char>(in), {});
        if (line == std::string("sleep\0", 6) + seconds + std::string(1, '\0'))
            return true;
    }
    return false;
}

// SIGTERM while printing waits for the command: the changes go to the recovery file and
// the program ends by the signal, taking the print command with it; a second SIGTERM does
// not cut that short.
TEST_F(PrintE2E, SigtermWhilePrintingWritesTheRecoveryFile) {
    for (int signals : {1, 2}) {
        SCOPED_TRACE(signals);
        const std::string seconds = std::to_string(100000 + 10 * signals + ::getpid() % 10);
        auto session = startPrinting("sleep " + seconds, true);
        TmuxSession& s = *session;
        ASSERT_NO_FATAL_FAILURE(catalogueAndPrint(s, true));
        int pid = velkorPid(s.folder());
        ASSERT_GT(pid, 0);
        for (int i = 0; i < signals; ++i)
            ::kill(pid, SIGTERM);
        EXPECT_EQ(s.waitForExit(std::chrono::seconds(5)), 128 + SIGTERM) << s.dump();
        EXPECT_EQ(fileBytes(s.folder() / "VELK.SAV").substr(0, 8), "V\x06MYDISK");
        EXPECT_FALSE(sleepRunning(seconds)) << "the print command outlived the program";
    }
}

} // namespace

} // namespace velkor
