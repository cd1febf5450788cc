// The one question form and the pauses.
#include "ui/questions.h"

#include <cctype>
#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace velkor {

// Asks yes/no questions and holds the program at pauses, building on the centred messages, the
// status line and readWholeKey. The ask functions nest, each adding words in front: askDoYouWantTo
// with "stop" shows "Do you want to stop? ". Both pauses share waitFor. readAnswer raises each key
// to upper case before the search, so a lower-case letter in its argument could never match.
char readAnswer(std::string_view letters) {
    for (;;) {
        int key = readWholeKey();
        if (key < 0 || key >= ExtendedKeyBase)
            continue;
        key = std::toupper(key);
        if (key != 0 && letters.find(static_cast<char>(key)) != std::string_view::npos)
            return static_cast<char>(key);
    }
}

bool askYesNo() {
    return readAnswer("YN") == 'Y';
}

void showQuestion(int row, std::string_view text) {
    showCentered(row, std::string(text) + "? ");
    std::uint8_t remembered = textAttribute();
    // Adding 128 modulo 256 flips the top attribute bit, which means blink in PC text modes: 15
    // becomes 143, and 143 becomes 15.
    setAttribute(static_cast<std::uint8_t>((color(Highlight) + 128) % 256));
    writeChar(FullBlock);
    setAttribute(remembered);
}

void askAtMiddle(std::string_view text) {
    drawScreenFrame();
    showQuestion(shell.middleRow, text);
}

bool askDoYou(std::string_view text) {
    askAtMiddle("Do you " + std::string(text));
    return askYesNo();
}

bool askDoYouWantTo(std::string_view text) {
    return askDoYou("want to " + std::string(text));
}

void askFileNameFor(std::string_view text) {
    showScreenMessage("Drive, path and complete filename for " + std::string(text) + "?");
}

static int waitFor(std::string_view status, bool escToo) {
    setAttribute(color(Highlight));
    showStatus(status);
    int key;
    do {
        key = readWholeKey();
    } while (key != KeyEnter && !(escToo && key == KeyEsc));
    setAttribute(color(NormalText));
    clearStatusLine();
    return key;
}

void waitEnter() {
    waitFor("Press [ENTER] to continue", false);
}

bool waitEnterOrEsc() {
    return waitFor("Press [ENTER] to continue - [ESC] to quit", true) == KeyEsc;
}

void reportError(std::string_view text) {
    warn(text);
    waitEnter();
}

bool warnAndAskEsc(std::string_view text) {
    warn(text);
    bool esc = waitEnterOrEsc();
    // Relies on the pause leaving the working window current and the attribute at NormalText, so
    // that its row 2 is blanked in the normal colour.
    showCentered(2, "");
    return esc;
}

} // namespace velkor
