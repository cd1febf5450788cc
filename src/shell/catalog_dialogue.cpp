// "Save this catalog", "Read a catalog" and the dialogue that names the catalogue file.
#include "shell/catalog_dialogue.h"

#include <cctype>
#include <string>
#include <unistd.h>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "platform/drives/host_files.h"
#include "platform/files/file_identity.h"
#include "platform/files/replacement_file.h"
#include "platform/files/whole_file.h"
#include "shell/recovery_file.h"
#include "shell/replace_check.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// The file askCatalogFile opened, until the save or the load that asked for it ends.
std::string openName;
ReplacementFile saving;
int readingFd = -1;

void closeReading() {
    if (readingFd >= 0)
        ::close(readingFd);
    readingFd = -1;
}

bool openForSaving(const std::string& hostPath) {
    abandonReplacement(saving);
    return beginReplacement(hostPath, saving);
}

bool openForLoading(const std::string& hostPath) {
    closeReading();
    readingFd = openFileForReading(hostPath);
    return readingFd >= 0;
}

// Each volume's name and each path on the two rows below the progress line.
const CatalogFileProgress& progressRows() {
    static const CatalogFileProgress rows{
        [](std::string_view name) { showAtMiddle(1, name); },
        [](std::string_view path) { showAtMiddle(2, path); },
    };
    return rows;
}

} // namespace

std::string recoveryNameFor(std::string_view catalogName) {
    std::string name(catalogName);
    std::size_t start = name.find_last_of("\\/:");
    start = start == std::string::npos ? 0 : start + 1;
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < start)
        return name + ".SAV";
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == "SAV")
        return name + ".SAV"; // never the catalogue file itself
    return name.substr(0, dot) + ".SAV";
}

bool askCatalogFile(std::string_view verb, std::string_view defaultName) {
    bool forSaving = !verb.empty() && (verb[0] == 's' || verb[0] == 'S');
    if (!defaultName.empty())
        options.catalogFileName = defaultName;
    for (;;) {
        askFileNameFor(verb);
        showAtMiddle(1, "Default extension is .CAT - [ESC] to quit");
        std::string name = options.catalogFileName.str();
        name.resize(67, ' ');
        int key = 0;
        editField(7, shell.middleRow + 3, EditJustifyLeft | EditTrimRight | EditUpperCase, name,
                  key);
        if (key == KeyEsc)
            return false;
        trimRight(name);
        if (name.find('.') == std::string::npos)
            name += ".CAT";
        options.catalogFileName = name;
        std::string hostPath = resolveHostPath(name);
        if (forSaving ? openForSaving(hostPath) : openForLoading(hostPath)) {
            openName = name;
            return true;
        }
        if (warnAndAskEsc("Could not open " + name + " for " + std::string(verb)))
            return false;
    }
}

namespace {

// Writes the catalogue into the replacement file askCatalogFile opened, while the writers'
// lock is held, and puts it in the old one's place.
bool writeOpenCatalog(WriterLock& lock) {
    const std::string name = openName;
    showScreenMessage("Writing " + name);
    bool written = writeCatalogRecords(saving.fd, progressRows());
    const FileIdentity identity = fileIdentity(saving.tempPath); // the rename keeps it
    const std::string target = saving.targetPath;
    written = written && commitReplacement(saving);
    unlockWriter(lock);
    if (!written) {
        abandonReplacement(saving);
        reportError("Could not write " + name);
        return false;
    }
    rememberCatalogFile(target, &identity);
    catalogueSaved(target);
    shell.catalogChanged = false;
    return true;
}

} // namespace

bool saveCatalog(std::string_view defaultName) {
    if (!catalogHoldsVolumes()) {
        reportError("Nothing to save");
        return false;
    }
    for (;;) {
        if (!askCatalogFile("saving", defaultName))
            return false;
        defaultName = {}; // a second round starts from the name typed
        WriterLock lock;
        ReplaceAnswer answer = lookBeforeReplacing(openName, saving.targetPath, lock);
        if (answer == ReplaceAnswer::Replace)
            return writeOpenCatalog(lock);
        abandonReplacement(saving);
        if (answer == ReplaceAnswer::Busy)
            reportError(openName + " is being written by another program");
    }
}

void removeAbandonedCatalogFiles() {
    removeAbandonedReplacements(resolveHostPath(options.catalogFileName.view()));
    removeAbandonedReplacements(recoveryHostPath());
}

void loadCatalog() {
    if (shell.catalogChanged && catalogHoldsVolumes() && askDoYouWantTo("save the last catalog"))
        saveCatalog();
    const std::string previousName = options.catalogFileName.str();
    if (!askCatalogFile("loading"))
        return;
    std::string name = openName;
    // The catalogue in memory goes only once the file shows that it is a catalogue file.
    auto replace = [&name] {
        showScreenMessage("Removing previous catalog from memory.");
        removeEveryVolume();
        shell.catalogChanged = false;
        showScreenMessage("Reading " + name);
    };
    CatalogFileRead read = readCatalogFile(readingFd, progressRows(), replace);
    // A file read only in part is not known: saving over it would lose the rest unasked.
    if (read == CatalogFileRead::Read || read == CatalogFileRead::Empty ||
        read == CatalogFileRead::Truncated) {
        rememberCatalogFileRead(resolveHostPath(name), readingFd);
        recoveryFileRead(resolveHostPath(name), previousName);
    }
    closeReading();
    switch (read) {
    case CatalogFileRead::Read:
    case CatalogFileRead::Empty:
        break;
    case CatalogFileRead::Truncated:
        reportError(name + " ends in the middle of a record; what was read before it is kept");
        break;
    case CatalogFileRead::ReadInPart:
        reportError("Could not read all of " + name);
        break;
    case CatalogFileRead::Unreadable:
        reportError("Could not read " + name);
        break;
    case CatalogFileRead::NotCatalog:
        reportError(name + " is not a catalog file");
        break;
    }
    // Nothing came from a file that was not read: the next save must not offer its name,
    // which would write the catalogue over it.
    if (read == CatalogFileRead::NotCatalog || read == CatalogFileRead::Unreadable)
        options.catalogFileName = previousName;
}

void resetCatalogFile() {
    forgetCatalogFile();
    resetRecoveryFile();
    abandonReplacement(saving);
    closeReading();
    openName.clear();
}

} // namespace velkor
