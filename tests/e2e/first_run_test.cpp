// The real program started in an empty folder: the first-run setup writes VELK.OPT, and the
// next start reads it without asking.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace velkor {

namespace {

constexpr char kPressEnter[] = "Press [ENTER] to continue";
constexpr char kWarning[] = "Could not open VELK.OPT - [ESC] to create default file.";
constexpr char kDirectWrites[] =
    "Do you have an IBM or compatible that allows direct memory writes? ";
constexpr char kConfirmation[] = "This program will display 25 lines in Color";
constexpr char kQuit[] = "Do you really want to quit VELKOR? ";

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0, at;
    while ((at = text.find("\r\n", start)) != std::string::npos) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    if (start != text.size())
        lines.push_back("(unterminated) " + text.substr(start));
    return lines;
}

// From the title screen through the main menu to the end, with exit code 0.
void quitFromTitle(TmuxSession& s) {
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("Main menu")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(13, kQuit)) << s.dump();
    s.sendText("Y");
    auto code = s.waitForExit();
    ASSERT_TRUE(code.has_value()) << "the program did not end" << s.dump();
    EXPECT_EQ(*code, 0);
}

} // namespace

TEST(FirstRunE2E, SetupWritesTheOptionFileAndTheNextStartReadsIt) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    auto first = std::make_unique<TmuxSession>(80, 25);
    TmuxSession& s = *first;
    ASSERT_TRUE(s.start());

    // The warning on row 2 of the working window, over the start-up message.
    ASSERT_TRUE(s.waitForText(3, kWarning)) << s.dump();
    EXPECT_EQ(s.text(3, 13, 67), kWarning); // 55 characters centred: from column 40 - 27
    EXPECT_NE(s.row(13).find("Initializing and reading VELK.OPT"), std::string::npos) << s.dump();
    // The pause comes after the error sound.
    EXPECT_TRUE(s.waitForText(25, "Press [ENTER] to continue - [ESC] to quit", 21)) << s.dump();

    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(13, kDirectWrites)) << s.dump();
    s.sendText("n");
    ASSERT_TRUE(s.waitForText(13, kConfirmation, 20)) << s.dump();
    ASSERT_TRUE(s.waitForText(15, "Is this correct? ")) << s.dump();
    s.sendText("y");
    ASSERT_TRUE(s.waitForScreenText("Do you want to read the catalog VELK.CAT at start-up? "))
        << s.dump();
    s.sendKey("Enter"); // No, as there is no catalogue yet

    // The title screen follows once the file is written.
    ASSERT_TRUE(s.waitForText(25, kPressEnter, 29)) << s.dump();
    std::filesystem::path file = s.folder() / "VELK.OPT";
    std::string written = readFile(file);
    std::vector<std::string> expected = {
        "VELK.CAT", "VELK10.DSC", "COMMAND.COM", "V U r f", "V S",   "Fs d L V T", "2",    "3",
        "25",       "113",        "56",          "40",      "79",    "30",         "23",   "207",
        "30",       "63",         "30",          "113",     "200",   "5",          "500",  "200",
        "FALSE",    "FALSE",      "FALSE",       "FALSE",   "TRUE",  "TRUE",       "TRUE", "TRUE",
        "TRUE",     "TRUE",       "TRUE",        "FALSE",   "FALSE", "FALSE",      "TRUE"};
    std::vector<std::string> lines = crlfLines(written);
    ASSERT_EQ(lines.size(), 39u) << written;
    // The viewer is whatever COMSPEC says on this machine, else COMMAND.COM.
    const char* comspec = std::getenv("COMSPEC");
    if (comspec && *comspec)
        expected[2] = comspec;
    EXPECT_EQ(lines, expected);
    quitFromTitle(s);
    if (::testing::Test::HasFatalFailure())
        return;

    // Started again beside that file: straight to the title screen, the file as it was.
    auto second = std::make_unique<TmuxSession>(80, 25);
    std::filesystem::copy_file(file, second->folder() / "VELK.OPT");
    first.reset();
    TmuxSession& t = *second;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.waitForText(25, kPressEnter, 29)) << t.dump();
    EXPECT_EQ(t.row(3).find("Could not open"), std::string::npos) << t.dump();
    quitFromTitle(t);
    EXPECT_EQ(readFile(t.folder() / "VELK.OPT"), written);
}

} // namespace velkor
