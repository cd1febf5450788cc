// Start-up, the main menu, the orderly end and the fatal path.
#include "shell/lifecycle.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "base/keys.h"
#include "browse/details.h"
#include "browse/display_directory.h"
#include "browse/list_print.h"
#include "catalog/catalog.h"
#include "descriptions/add_descriptions.h"
#include "edit/delete.h"
#include "edit/modify.h"
#include "find/find_files.h"
#include "options/information.h"
#include "options/options_menu.h"
#include "platform/drives.h"
#include "platform/drives/host_files.h"
#include "platform/environment.h"
#include "platform/files/replacement_file.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/terminal.h"
#include "platform/terminal/terminal_restore.h"
#include "shell/catalog_dialogue.h"
#include "shell/first_run_setup.h"
#include "shell/option_file.h"
#include "shell/options.h"
#include "shell/title_screen.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/questions.h"
#include "ui/screen.h"
#include "ui/sound.h"
#include "update/update_entries.h"

namespace velkor {

[[noreturn]] void showFatalError(std::string_view message);

namespace {

// Memory set aside so that the fatal path can still draw and save when the heap is full.
char* memoryReserve = nullptr;
bool inFatalError = false;
// The recovery file named at the start, named again on standard error at the end while it
// is still there to be read.
std::string recoveryAtStart;

// The hook stays installed: memory that runs out again while the fatal path draws or
// saves ends the program in order (fatalError does not ask twice) instead of throwing.
void outOfMemory() {
    delete[] memoryReserve;
    memoryReserve = nullptr;
    fatalError("Not enough memory available");
}

// A line on standard error, after the terminal was given back.
void writeToStandardError(std::string_view message) {
    std::string line = "velkor: " + std::string(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// Unsaved changes at an end where nobody can be asked: written to the recovery file at once,
// and where they went told on standard error once the terminal is given back.
struct KeptChanges {
    bool unsaved = false;
    bool kept = false;
    std::string place;
};

KeptChanges keepUnsavedChanges() {
    KeptChanges changes;
    changes.unsaved = shell.catalogChanged && catalogHoldsVolumes();
    changes.kept = changes.unsaved && writeRecoveryFile(&changes.place);
    return changes;
}

void tellKeptChanges(const KeptChanges& changes) {
    if (changes.kept)
        writeToStandardError("unsaved changes were kept in " + changes.place);
    else if (changes.unsaved)
        writeToStandardError("the unsaved changes could not be written anywhere: they are lost");
}

// SIGTERM or SIGHUP, handled at a key read: the changes go to the recovery file, as there
// is no one to ask, and the process ends by the signal.
[[noreturn]] void endOnSignal(int sig) {
    const KeptChanges changes = keepUnsavedChanges();
    if (platform().printer)
        platform().printer->abandon(); // a print command that waits goes with the program
    if (platform().terminal)
        platform().terminal->end();
    tellKeptChanges(changes);
    endBySignal(sig);
}

// Leaving where nobody can be asked (the size notice): as an ending signal does, but with
// the reason on standard error and exit code 1.
[[noreturn]] void leaveOnRequest(const std::string& message) {
    const KeptChanges changes = keepUnsavedChanges();
    if (platform().terminal)
        platform().terminal->end();
    writeToStandardError(message);
    tellKeptChanges(changes);
    platform().environment->exitProcess(1);
    std::abort(); // exitProcess never returns
}

void repairUnreadableColors() {
    for (auto& entry : options.colorTable)
        if ((entry & 0x0F) == ((entry >> 4) & 0x0F))
            entry = 0x8F;
}

} // namespace

std::string printFileNameFor(std::string_view catalogName) {
    std::size_t dot = catalogName.find('.');
    return std::string(catalogName.substr(0, dot)) + ".PRN";
}

void installOutOfMemoryHook() {
    if (!memoryReserve)
        memoryReserve = new char[1 << 20];
    std::set_new_handler(outOfMemory);
    setFatalErrorHandler(showFatalError);
}

void startUp() {
    installOutOfMemoryHook();
    ignoreFileSizeSignal(); // a save beyond the file-size limit fails as on a full disk
    setEndingSignalHandler(endOnSignal);
    setLeaveHandler(leaveOnRequest);
    setModifyEntryHook(modifyBrowserEntry);
    rememberScreen();
    setDefaultOptions();
    const auto& args = platform().environment->arguments();
    shell.optionFileName = args.empty() ? std::string("VELK.OPT") : args[0];
    showScreenMessage("Initializing and reading " + shell.optionFileName.str());
    readOptionFile();
    shell.catalogChanged = false;
    emptyCatalog();
    shell.middleRow = static_cast<std::uint8_t>(options.screenLines / 2);
    int drives = std::max(1, driveCount());
    shell.lastDriveLetter = static_cast<char>(64 + std::min(drives, 26));
    applyTextMode();
    repairUnreadableColors();
    // Setting the text mode cleared the screen: the warnings get their frame back first.
    if (!driveMapWarnings().empty())
        drawScreenFrame();
    for (const std::string& warning : driveMapWarnings())
        reportError(warning);
    showTitleScreen();
    removeAbandonedCatalogFiles();
    removeAbandonedReplacements(resolveHostPath(shell.optionFileName.view()));
    if (std::string notice = recoveryFileNotice(); !notice.empty()) {
        recoveryAtStart = foundRecoveryFile();
        drawScreenFrame(); // the title stays behind
        reportError(notice);
    }
    if (options.loadCatalogAtStartup)
        loadCatalog();
    resetRememberedEntries();
    shell.printFileName = printFileNameFor(options.catalogFileName.view());
}

void runMainMenu() {
    shell.quitRequested = false;
    while (!shell.quitRequested) {
        char key = runMenu(mainMenu);
        switch (key) {
        case 'U':
            shell.catalogChanged = true;
            updateEntries(displayDirectory);
            break;
        case 'M':
            shell.catalogChanged = true;
            modifyMenu();
            break;
        case 'D':
            shell.catalogChanged = true;
            deleteMenu();
            break;
        case 'A':
            shell.catalogChanged = true;
            addDescriptions();
            break;
        case 'L':
            listToMenu();
            break;
        case 'F':
            findFiles();
            break;
        case 'O':
            runOptions({.screenSetup = askScreenSetup, .writeOptionFile = writeOptionFile});
            break;
        case 'R':
            loadCatalog();
            break;
        case 'S':
            saveCatalog();
            break;
        case 'I':
            showInformation();
            break;
        case KeyEsc:
            shell.quitRequested = askDoYou("really want to quit VELKOR");
            break;
        default:
            break;
        }
    }
}

bool exitSequence() {
    if (shell.catalogChanged && catalogHoldsVolumes() && askDoYouWantTo("save this catalog"))
        return saveCatalog(); // Esc at the name, or a failed write: the changes are kept
    return true;
}

void endProgram() {
    endProgramWith(0, {});
}

void endProgramWith(int code, std::string_view message) {
    options.textMode = static_cast<std::uint16_t>(screen.startTextMode);
    screen.textMode = screen.startTextMode;
    setAttribute(screen.startAttribute);
    setWindow(1, 1, ScreenColumns, screen.rows);
    clearCurrentWindow();
    showCursor();
    flushScreen(true);
    if (platform().terminal)
        platform().terminal->end();
    if (!message.empty())
        writeToStandardError(message);
    if (!recoveryAtStart.empty() && foundRecoveryFile() == recoveryAtStart)
        writeToStandardError(recoveryFileNotice());
    platform().environment->exitProcess(code);
    std::abort(); // exitProcess never returns
}

// What fatalError does once the shell has started: the message, the save offer, the end.
[[noreturn]] void showFatalError(std::string_view message) {
    if (inFatalError)
        endProgramWith(1, message); // a failure while failing: end without asking again
    inFatalError = true;
    std::string text(message);
    drawScreenFrame();
    setAttribute(color(ErrorText));
    showCentered(shell.middleRow, text);
    setAttribute(color(NormalText));
    errorSound();
    if (catalogHoldsVolumes()) {
        showQuestion(shell.middleRow + 2,
                     "Would you like to save what you have completed so far before I quit");
        if (askYesNo())
            saveCatalog(recoveryNameFor(options.catalogFileName.view())); // never over the file
    } else {
        showStatus("Press any key to end VELKOR"); // the message must not vanish unread
        readKeyWithPrompt();
    }
    endProgramWith(1, text);
}

void resetLifecycleState() {
    inFatalError = false;
    recoveryAtStart.clear();
    setEndingSignalHandler(nullptr);
    setLeaveHandler(nullptr);
    setFatalErrorHandler(showFatalError);
}

void runProgram() {
    startUp();
    do
        runMainMenu();
    while (!exitSequence());
    endProgram();
}

} // namespace velkor
