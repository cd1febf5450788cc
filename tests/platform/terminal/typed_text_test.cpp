// What the built-in TYPE hands the terminal: text as it is, control characters drawn.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/temp_tree.h"
#include "support/watchdog.h"

#include "platform/process.h"

namespace velkor {

TEST(TypedText, ControlCharactersAreDrawnNeverObeyed) {
    struct Case {
        std::string bytes, shown;
    };
    const Case cases[] = {
        {"plain text\r\n\tindented\n", "plain text\r\n\tindented\n"},
        {"caf\xC3\xA9", "caf\xC3\xA9"}, // UTF-8 passes as it is
        {"\x1b[2J\x1b]0;owned\x07", "\xE2\x86\x90[2J\xE2\x86\x90]0;owned\xE2\x80\xA2"},
        {"\x14\x15", "\xC2\xB6\xC2\xA7"}, // two-byte glyphs: pilcrow, section
        {"\x7f", "\xE2\x8C\x82"},         // DEL: the house
        {"a\bb", "a\xE2\x97\x98"
                 "b"}, // no backspace over the text
    };
    for (const Case& c : cases)
        EXPECT_EQ(typedText(c.bytes), c.shown) << c.bytes;
    EXPECT_EQ(typedText(std::string(1, '\0')).find('\0'), std::string::npos);
}

// Ctrl+C while TYPE writes a long file ends neither the program nor its catalogue: the
// terminal (a pipe not read yet) holds TYPE in its write when the interrupt comes.
TEST(TypedText, AnInterruptWhileTypingDoesNotEndTheProgram) {
    TempTree tree;
    const std::string text(4 << 20, 'x');
    tree.write("long.txt", text);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ends[0]);
        dup2(ends[1], STDOUT_FILENO);
        posixProcess().typeFile(tree.path("long.txt"));
        _exit(0);
    }
    close(ends[1]);
    Watchdog watchdog(20, "TYPE of a long file");
    usleep(100000);
    kill(child, SIGINT);
    std::string typed;
    char buffer[65536];
    ssize_t n;
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0)
        typed.append(buffer, static_cast<std::size_t>(n));
    close(ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ended by signal " << status;
    EXPECT_EQ(typed.size(), text.size());
}

// A catalogued file that is a FIFO now is named as not found, not waited on for ever.
TEST(TypedText, AFifoInTheFilesPlaceIsNotWaitedOn) {
    TempTree tree;
    std::string fifo = tree.path("NOW.TXT");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    {
        Watchdog watchdog(5, "TYPE of a FIFO");
        posixProcess().typeFile(fifo);
    }
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(ends[1]);
    char buffer[256];
    ssize_t n = read(ends[0], buffer, sizeof buffer);
    close(ends[0]);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "File not found\n");
}

} // namespace velkor
