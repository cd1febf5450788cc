// Printing through a print command: the bytes it gets, a command that cannot be started,
// one that ends before it has read the listing, and no child left behind.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "browse/list_print.h"
#include "list_support.h"
#include "platform/printer.h"

namespace velkor {

namespace {

class PrinterTest : public ListingTest {
  protected:
    void SetUp() override {
        ListingTest::SetUp();
        makeCatalogue();
        platform().printer = &pipePrinter();
        term().beforeKey = [this](int n) { seen[n] = windowRow(2) + "|" + windowRow(12); };
    }
    // A print command made of a shell script with the given body.
    std::string script(const std::string& name, const std::string& body) {
        std::string path = dir.path(name);
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }
    void usePrinter(const std::string& command) {
        tp->environment.vars["VELKOR_PRINTER"] = command;
    }
    bool sawText(std::string_view text) const {
        for (const auto& [n, rows] : seen)
            if (rows.find(text) != std::string::npos)
                return true;
        return false;
    }
    static bool noChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }
    std::map<int, std::string> seen;
};

TEST_F(PrinterTest, TheCommandGetsExactlyTheBytesOfTheFileListing) {
    // The variable's words: the script and the file it saves to.
    usePrinter(script("save", "cat > \"$1\"") + "  " + dir.path("PRINTED"));
    shell.printFileName = "VELK.PRN";
    for (char separately : {'N', 'Y'}) {
        SCOPED_TRACE(separately);
        term().type("P");
        term().key(separately);
        // Printing leaves no name to offer: the field comes up empty.
        term().type("F");
        term().type(std::string("LIST") + separately + "\r");
        term().key(separately);
        term().key(27);
        printToMenu();
        EXPECT_TRUE(term().keys.empty());
        EXPECT_EQ(readWholeFile(dir.path("PRINTED")),
                  readWholeFile(dir.path(std::string("LIST") + separately + ".PRN")));
        EXPECT_TRUE(noChildLeft());
    }
    EXPECT_NE(readWholeFile(dir.path("PRINTED")).find("OLD.DAT"), std::string::npos);
}

TEST_F(PrinterTest, AfterPrintingTheFileFieldIsEmpty) {
    usePrinter(script("discard", "cat > /dev/null"));
    shell.printFileName = "VELK.PRN";
    std::string field;
    term().type("PN");
    term().type("F");
    term().key(27);
    term().key(27);
    term().beforeKey = [&](int n) {
        if (n == 3)
            field = windowRow(shell.middleRow + 3);
    };
    printToMenu();
    EXPECT_EQ(field, pad("", 80));
    EXPECT_TRUE(shell.printFileName.empty());
}

TEST_F(PrinterTest, ACommandThatCannotBeStartedEndsTheMenu) {
    for (const std::string& command : {dir.path("nosuch"), std::string("no-such-print-command")}) {
        SCOPED_TRACE(command);
        seen.clear();
        usePrinter(command);
        term().type("P\r"); // Enter after the warning; the menu is not shown again
        printToMenu();
        EXPECT_TRUE(term().keys.empty());
        EXPECT_TRUE(sawText("Could not access printer"));
        EXPECT_TRUE(noChildLeft());
    }
}

TEST_F(PrinterTest, ACommandThatEndsEarlyIsAWriteErrorAndTheMenuGoesOn) {
    // Enough files that the listing overflows the pipe, so that writes meet a closed pipe.
    VolumeRec* big = addVolume("BIG");
    for (int i = 0; i < 5000; ++i)
        addFile(big->firstSubdir, std::string(1, 'F').append(std::to_string(i)));
    struct Case {
        const char* body;
        const char* why;
    };
    for (const Case& c : {Case{"exit 0", "reads nothing"}, Case{"head -c 100 > /dev/null", "stops"},
                          Case{"cat > /dev/null; exit 3", "fails after reading"}}) {
        SCOPED_TRACE(c.why);
        for (bool small : {true, false}) {
            SCOPED_TRACE(small ? "small listing" : "large listing");
            seen.clear();
            options.fileLineFormat = small ? "" : "Fs d L V T";
            if (small)
                options.volumeLineFormat = "V";
            usePrinter(script("early", c.body));
            term().type("PN");
            term().type("\r\x1b"); // Enter after the warning, Esc from the menu that came back
            printToMenu();
            EXPECT_TRUE(term().keys.empty());
            EXPECT_TRUE(sawText("Could not write to printer"));
            EXPECT_TRUE(noChildLeft());
        }
    }
}

TEST(PrintCommand, TheVariableIsAShellCommandLineElseLpr) {
    struct Case {
        const char* text;
        std::vector<std::string> command;
    };
    for (const Case& c : {Case{"", {"lpr"}}, Case{" \t ", {"lpr"}},
                          Case{"lp -d office", {"/bin/sh", "-c", "lp -d office"}},
                          Case{"cat > ~/printed.txt", {"/bin/sh", "-c", "cat > ~/printed.txt"}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(printCommand(c.text), c.command);
    }
}

// Users set the variable as they set PAGER: a redirection and quoting work as in the shell.
TEST_F(PrinterTest, TheVariableRunsAsAShellCommandLine) {
    usePrinter("cat > '" + dir.path("printed by shell.txt") + "'");
    shell.printFileName = "VELK.PRN";
    term().type("PN");
    term().type("F");
    term().type("LISTN\rN");
    term().key(27);
    printToMenu();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_FALSE(sawText("Could not write to printer"));
    EXPECT_EQ(readWholeFile(dir.path("printed by shell.txt")),
              readWholeFile(dir.path("LISTN.PRN")));
    EXPECT_TRUE(noChildLeft());
}

} // namespace

} // namespace velkor
