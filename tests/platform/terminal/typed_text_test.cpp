// What the built-in TYPE hands the terminal: text as it is, control characters drawn.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/temp_tree.h"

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

// Ctrl+C while TYPE writes a long file ends neither the program nor its catalogue.
TEST(TypedText, AnInterruptWhileTypingDoesNotEndTheProgram) {
    TempTree tree;
    std::string fifo = tree.path("slow.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        posixProcess().typeFile(fifo); // waits on the pipe until the parent writes
        _exit(0);
    }
    // A child ended by the interrupt leaves the pipe without a reader: a failed write, not
    // the end of the test.
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "first part\n", 11), 11);
    usleep(50000);
    kill(child, SIGINT);
    usleep(50000);
    EXPECT_EQ(write(writer, "the rest\n", 9), 9);
    close(writer);
    std::signal(SIGPIPE, previous);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ended by signal " << status;
}

} // namespace velkor
