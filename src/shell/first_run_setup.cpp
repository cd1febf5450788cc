// The first-run setup of the screen and the screen questions.
#include "shell/first_run_setup.h"

#include <cctype>
#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "platform/drives/host_files.h"
#include "platform/files/file_identity.h"
#include "platform/terminal/display_adapter.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/line_editor.h"
#include "ui/questions.h"
#include "ui/screen.h"

namespace velkor {

namespace {

constexpr std::uint16_t SmallFont = 256; // added to textMode for 43 or 50 lines

// The flag is set, not added: a mode that already has it (the setup asked by hand, then
// confirmed) must not turn into a mode that does not exist.
void useSmallFontForMoreThan25Lines() {
    if (options.screenLines > 25)
        options.textMode |= SmallFont;
}

bool askDirectVideo() {
    return askDoYou("have an IBM or compatible that allows direct memory writes");
}

// A CGA shows snow on direct writes; the user says whether the screen flickers.
void askSnowCheck() {
    showQuestion(shell.middleRow, "Is your screen flickering now");
    int key;
    do {
        key = readKeyRaw();
        if (key == 0)
            key = ExtendedKeyBase + readKeyRaw(); // an extended key is no letter
        else
            key = std::toupper(key);
    } while (key != 'Y' && key != 'N');
    options.snowCheck = key == 'Y';
}

// The whole text as an integer: an optional sign and digits, nothing else.
bool readInteger(const std::string& text, int& n) {
    std::size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (i == text.size() || text.size() > 9)
        return false;
    n = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (!std::isdigit(static_cast<unsigned char>(text[j])))
            return false;
        n = n * 10 + (text[j] - '0');
    }
    if (text[0] == '-')
        n = -n;
    return true;
}

int askScreenLines() {
    for (;;) {
        showScreenMessage(
            "How many lines do you want to display on one CRT screen (25,43 or 50)? ");
        std::string field = std::to_string(options.screenLines);
        field = blanks(3 - static_cast<int>(field.size())) + field;
        int key = 0;
        editField(whereX(), whereY(), EditNumeric, field, key);
        int n = 0;
        if (key == 0 || !readInteger(field, n))
            continue;
        if (n < 14)
            n = 25;
        if (n <= 50)
            return n;
    }
}

// Whether the catalogue is read at each start. A user whose catalogue file is already there
// means to go on with it: Enter takes Yes then, else No, so that a fresh start never saves
// one drive over a catalogue of many.
bool askReadAtStartUp() {
    const std::string name = options.catalogFileName.str();
    const bool exists = fileIdentity(resolveHostPath(name)).exists;
    askAtMiddle("Do you want to read the catalog " + name + " at start-up");
    showStatus(exists ? "Press [ENTER] for Yes" : "Press [ENTER] for No");
    for (;;) {
        int key = readWholeKey();
        if (key == KeyEnter)
            return exists;
        if (key < ExtendedKeyBase)
            key = std::toupper(key);
        if (key == 'Y' || key == 'N')
            return key == 'Y';
    }
}

} // namespace

void askScreenSetup() {
    drawScreenFrame();
    shell.middleRow = 12;
    options.directVideo = askDirectVideo();
    if (askDoYou("have a color display")) {
        options.textMode = 3;
    } else {
        options.textMode = askDoYou("have a Color Card with a Monocolor CRT") ? 2 : 7;
        options.colorTable = MonochromeColors;
    }
    applyTextMode();
    options.screenLines = static_cast<std::uint8_t>(askScreenLines());
    useSmallFontForMoreThan25Lines();
    applyTextMode();
    shell.middleRow = static_cast<std::uint8_t>(options.screenLines / 2);
}

void firstRunSetup() {
    options.graphicsDriver = static_cast<std::int16_t>(detectDisplayAdapter());
    switch (options.graphicsDriver) {
    case 1:
        askSnowCheck();
        break;
    case 3:
        options.screenLines = 43;
        break;
    case 9:
        options.screenLines = 50;
        break;
    case 5:
        options.textMode = 2;
        break;
    case 7:
        options.textMode = 7;
        break;
    case 2:
    case 4:
    case 6:
    case 8:
    case 10:
        break;
    default:
        askScreenSetup();
        break;
    }
    options.directVideo = askDirectVideo();
    drawScreenFrame();
    shell.middleRow = static_cast<std::uint8_t>(options.screenLines / 2);
    gotoXY(20, 12);
    bool colour = (options.textMode & ~SmallFont) == 3;
    writeText("This program will display " + std::to_string(options.screenLines) + " lines in " +
              (colour ? "Color" : "Black and White"));
    showQuestion(14, "Is this correct");
    if (askYesNo())
        useSmallFontForMoreThan25Lines();
    else
        askScreenSetup();
    applyTextMode();
    selectDefaultColors();
    options.loadCatalogAtStartup = askReadAtStartUp();
    showStatus("Creating default configuration file " + shell.optionFileName.str());
}

} // namespace velkor
