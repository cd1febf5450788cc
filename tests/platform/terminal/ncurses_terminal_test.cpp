// The ncurses backend on pipes: byte strings in, key codes out; cells and the size notice
// out to a file the way a terminal would get them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/keys.h"
#include "platform/terminal/ncurses_terminal.h"

namespace velkor {

namespace {

// Runs the ncurses backend without a real terminal: a pipe stands for the keyboard and a temporary
// file for the screen. SetUp builds the terminal on both and sizes it to 80 by 25; tests then feed
// bytes and collect key codes with keysFor, or present a ScreenImage and look at shownRow, the
// count of cells sent, or the raw output from written. The image cells live in the fixture, so a
// test can change cells and present the same image again.
class NcursesTerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Wide characters in and out need a UTF-8 locale, as the program gets from its user.
        const char* previous = std::setlocale(LC_CTYPE, nullptr);
        // A later setlocale call may overwrite the string that previous points to, so it is copied
        // before the locale changes.
        savedLocale = previous ? previous : "C";
        if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
            GTEST_SKIP() << "no C.UTF-8 locale";
        // fds[0] becomes the stream the terminal reads; fds[1] stays a bare descriptor for feed.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        input = fdopen(fds[0], "r");
        writeEnd = fds[1];
        output = std::tmpfile();
        ASSERT_TRUE(input && output);
        NcursesTerminalSetup setup;
        setup.input = input;
        setup.output = output;
        setup.terminalType = "xterm-256color";
        setup.realTerminal = false;
        terminal = std::make_unique<NcursesTerminal>(setup);
        terminal->begin();
        // The size of the usual 25-row image, so that tests which do not resize never meet the
        // size notice.
        terminal->resizeForTest(80, 25);
    }
    void TearDown() override {
        // The terminal goes first because it was set up with both streams. The checks below are
        // needed since TearDown also runs after SetUp skipped or failed half way.
        terminal.reset();
        if (input)
            std::fclose(input);
        if (output)
            std::fclose(output);
        // -1 means that the pipe was never opened or that the test has closed this end itself.
        if (writeEnd >= 0)
            close(writeEnd);
        std::setlocale(LC_CTYPE, savedLocale.c_str());
    }

    void feed(std::string_view bytes) {
        // A pipe may take fewer bytes than offered; the count shows that the whole string went in.
        ASSERT_EQ(write(writeEnd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // The codes that the bytes give: the keys that arrive until the expected number came
    // (or a while passed), and any that follow within a few escape delays.
    std::vector<int> keysFor(std::string_view bytes, std::size_t expected = 2) {
        feed(bytes);
        std::vector<int> codes;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        bool extra = false;
        while (std::chrono::steady_clock::now() < deadline) {
            // The deadline moves once, which is what extra is for: without it each pass would push
            // the end 60 ms further and the loop would never finish. With expected 0 this holds on
            // the first pass, so the loop just listens for 60 ms to show that nothing comes.
            if (!extra && codes.size() >= expected) {
                extra = true;
                deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
            }
            // readKey is called only when a key is there, so that waiting for input cannot carry
            // the loop past its deadline.
            if (terminal->keyWaiting())
                codes.push_back(terminal->readKey());
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return codes;
    }

    std::string written() {
        // The stream has to be flushed or repositioned when it turns from writing to reading; the
        // seek to the end below puts it back for what the terminal writes next.
        std::fflush(output);
        std::rewind(output);
        std::string all;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, output)) > 0)
            all.append(buffer, n);
        std::fseek(output, 0, SEEK_END);
        return all;
    }

    // The image points at the fixture's cells, so a second call also changes what an earlier image
    // shows. Labels count from 1: row index 5 reads "row 6".
    ScreenImage image(int rows) {
        cells.assign(static_cast<std::size_t>(rows * 80), Cell{' ', 0x07});
        for (int row = 0; row < rows; ++row) {
            std::string label = "row " + std::to_string(row + 1);
            for (std::size_t i = 0; i < label.size(); ++i)
                cells[static_cast<std::size_t>(row * 80) + i].ch =
                    static_cast<std::uint8_t>(label[i]);
        }
        ScreenImage im;
        im.rows = rows;
        im.cells = &cells;
        return im;
    }

    std::string savedLocale;
    std::FILE* input = nullptr;
    std::FILE* output = nullptr;
    int writeEnd = -1;
    std::unique_ptr<NcursesTerminal> terminal;
    std::vector<Cell> cells;
};

} // namespace

TEST_F(NcursesTerminalTest, ByteStringsGiveTheProgramsKeyCodes) {
    struct Case {
        const char* bytes;
        std::vector<int> codes;
        const char* name;
    } cases[] = {
        {"\033[A", {0, 72}, "Up, normal cursor mode"},
        {"\033OA", {0, 72}, "Up, application mode"},
        {"\033[B", {0, 80}, "Down"},
        {"\033OD", {0, 75}, "Left"},
        {"\033[C", {0, 77}, "Right"},
        {"\033OH", {0, 71}, "Home"},
        {"\033[H", {0, 71}, "Home, normal mode"},
        {"\033[1~", {0, 71}, "Home, VT220"},
        {"\033OF", {0, 79}, "End"},
        {"\033[4~", {0, 79}, "End, VT220"},
        {"\033[5~", {0, 73}, "PgUp"},
        {"\033[6~", {0, 81}, "PgDn"},
        {"\033[2~", {0, 82}, "Ins"},
        {"\033[3~", {0, 83}, "Del"},
        {"\033[Z", {0, 15}, "Shift+Tab"},
        {"\033[1;5H", {0, 119}, "Ctrl+Home"},
        {"\033[1;5F", {0, 117}, "Ctrl+End"},
        {"\033[7^", {0, 119}, "Ctrl+Home, rxvt"},
        {"\033[8^", {0, 117}, "Ctrl+End, rxvt"},
        {"\033OP", {0, 59}, "F1"},
        {"\033[11~", {0, 59}, "F1, old xterm"},
        {"\033[15~", {0, 63}, "F5"},
        {"\033[19~", {0, 66}, "F8"},
        {"\033[20~", {0, 67}, "F9"},
        {"\033[21~", {0, 68}, "F10"},
        {"\033[[E", {0, 63}, "F5, Linux console"},
        {"\r", {13}, "Enter"},
        {"\n", {10}, "Ctrl+Enter"},
        {"\t", {9}, "Tab"},
        {"\x7f", {8}, "Backspace as DEL"},
        {"\b", {8}, "Backspace as Ctrl+H"},
        {"\x03", {3}, "Ctrl+C is a key"},
        {"yN", {'y', 'N'}, "letters"},
        {"\xc3\xa9", {130}, "e acute"},
        {"\xc3\x9f", {225}, "sharp s"},
        {"\xe2\x82\xac", {0, KeyUnstorable}, "euro sign: no character, told as one CP437 lacks"},
        {"\033", {27}, "Esc alone"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysFor(c.bytes, c.codes.size()), c.codes) << c.name;
}

TEST_F(NcursesTerminalTest, CtrlSpaceIsAnExtendedKeyAndTheNextKeyStaysItself) {
    // NUL as a plain 0 would make the x that follows the second code of an extended key.
    EXPECT_EQ(keysFor(std::string_view("\0x", 2), 3), (std::vector<int>{0, 3, 'x'}));
}

TEST_F(NcursesTerminalTest, EscFollowedLaterByAKeyIsTwoKeys) {
    // keysFor listens on for 60 ms after the Esc has come, so the x is sent too late to be joined
    // with it.
    EXPECT_EQ(keysFor("\033", 1), (std::vector<int>{27}));
    EXPECT_EQ(keysFor("x", 1), (std::vector<int>{'x'}));
}

TEST_F(NcursesTerminalTest, EscFollowedAtOnceByAKeyIsOneAltKeyNeverEsc) {
    struct Case {
        std::string_view bytes;
        std::vector<int> codes;
    };
    // An octal escape takes at most three digits, so "\0331" is Esc followed by the digit 1. The
    // cases with no codes must give nothing at all, not even a 27.
    const Case cases[] = {
        {"\033u", {0, 22}}, {"\033U", {0, 22}},  {"\033a", {0, 30}},
        {"\033m", {0, 50}}, {"\0331", {0, 120}}, {"\0330", {0, 129}},
        {"\033.", {}},      {"\033\033", {}},    {"\033[1;3A", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysFor(c.bytes, c.codes.size()), c.codes) << c.bytes.substr(1);
}

TEST_F(NcursesTerminalTest, OnlyChangedCellsAreSent) {
    ScreenImage im = image(25);
    terminal->present(im);
    EXPECT_EQ(terminal->cellsSentLastTime(), 80 * 25);
    terminal->present(im);
    EXPECT_EQ(terminal->cellsSentLastTime(), 0);
    // Row index 5, column 7: the label "row 6" fills columns 0 to 4, two blanks follow, then the
    // X. The image sees the change because it points at these cells.
    cells[5 * 80 + 7] = Cell{'X', 0x1E};
    cells[24 * 80 + 79] = Cell{'Y', 0x07};
    terminal->present(im);
    EXPECT_EQ(terminal->cellsSentLastTime(), 2);
    EXPECT_EQ(terminal->shownRow(5).substr(0, 8), "row 6  X");
    EXPECT_EQ(terminal->shownRow(24)[79], 'Y');
    // Another text mode changes every cell's look.
    im.textMode = 7;
    terminal->present(im);
    EXPECT_EQ(terminal->cellsSentLastTime(), 80 * 25);
}

TEST_F(NcursesTerminalTest, LargerTerminalShowsTheScreenTopLeft) {
    terminal->resizeForTest(100, 30);
    ScreenImage im = image(25);
    // Set after image, which fills the cells anew. shownRow gives the cell's own byte back, here
    // 201, not its UTF-8 form.
    cells[0] = Cell{201, 0x17}; // a box corner
    terminal->present(im);
    EXPECT_EQ(terminal->shownRow(0).substr(0, 1), std::string(1, static_cast<char>(201)));
    EXPECT_EQ(terminal->shownRow(24).substr(0, 6), "row 25");
    // Columns 80 to 99 lie beside the screen and row index 27 below it; both stay blank.
    EXPECT_EQ(terminal->shownRow(24).substr(80), std::string(20, ' '));
    EXPECT_EQ(terminal->shownRow(27), std::string(100, ' '));
    EXPECT_EQ(terminal->acceptedRows(), 0);
}

TEST_F(NcursesTerminalTest, ShortTerminalShowsTheNoticeAndEscTakesItsRows) {
    terminal->resizeForTest(80, 24);
    // The keys must be in the pipe beforehand, since present itself shows the notice and takes the
    // answer.
    feed("q\033"); // a key typed blind is dropped; Esc takes the 24 rows
    ScreenImage im = image(25);
    terminal->present(im);
    // Wrapped at the terminal's width.
    std::string out = written();
    EXPECT_NE(out.find("VELKOR needs 80 columns and 25 rows; this terminal has 80 and 24."),
              std::string::npos);
    // At width 80 the first line of the notice is exactly full and ends in "or", so the second one
    // begins with "press".
    EXPECT_NE(out.find("press [ESC] to use 24 rows ([CTRL+C] leaves VELKOR)."), std::string::npos);
    EXPECT_EQ(terminal->acceptedRows(), 24);
    EXPECT_EQ(terminal->acceptedRows(), 0) << "handed out once";
    // Until the screen layer shrinks, the screen's last row is the terminal's last row.
    EXPECT_EQ(terminal->shownRow(22).substr(0, 6), "row 23");
    // The image's row 24 is the one left out.
    EXPECT_EQ(terminal->shownRow(23).substr(0, 6), "row 25");
    EXPECT_FALSE(terminal->keyWaiting()) << "the keys of the notice are not handed on";
    // A taller screen later on this same terminal is shrunk again without asking.
    terminal->present(im);
    EXPECT_EQ(terminal->acceptedRows(), 24);
    // An image of 24 rows fits, so no rows are handed out this time.
    ScreenImage shorter = image(24);
    terminal->present(shorter);
    EXPECT_EQ(terminal->acceptedRows(), 0);
    EXPECT_EQ(terminal->shownRow(23).substr(0, 6), "row 24");
}

TEST_F(NcursesTerminalTest, AnInputAtItsEndEndsTheWaitInsteadOfSpinning) {
    feed("a");
    close(writeEnd);
    // Keeps TearDown from closing the descriptor again, by when its number could belong to another
    // file.
    writeEnd = -1;
    // A byte written before the close is still delivered ahead of the end of input.
    EXPECT_EQ(terminal->readKey(), 'a');
    // On the real terminal this is a hang-up; on a test pipe every further key is Esc.
    EXPECT_EQ(terminal->readKey(), 27);
    EXPECT_EQ(terminal->readKey(), 27);
}

TEST_F(NcursesTerminalTest, ComingBackFromAnotherProgramRedrawsEverything) {
    ScreenImage im = image(25);
    terminal->present(im);
    terminal->suspend();
    terminal->present(im); // nothing is drawn while another program has the terminal
    // Still the count of the first present, as the one made while suspended does not touch it.
    EXPECT_EQ(terminal->cellsSentLastTime(), 80 * 25);
    terminal->resume();
    // resume draws the last image by itself, without a new present.
    EXPECT_EQ(terminal->cellsSentLastTime(), 80 * 25);
    EXPECT_EQ(terminal->shownRow(3).substr(0, 5), "row 4");
    terminal->present(im);
    EXPECT_EQ(terminal->cellsSentLastTime(), 0);
}

} // namespace velkor
