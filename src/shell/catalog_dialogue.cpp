// "Save this catalog", "Read a catalog" and the dialogue that names the catalogue file.
#include "shell/catalog_dialogue.h"

#include <string>
#include <unistd.h>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "platform/host_files.h"
#include "platform/replacement_file.h"
#include "platform/whole_file.h"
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

bool askCatalogFile(std::string_view verb) {
    bool forSaving = !verb.empty() && (verb[0] == 's' || verb[0] == 'S');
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

void saveCatalog() {
    if (!catalogHoldsVolumes()) {
        reportError("Nothing to save");
        return;
    }
    if (!askCatalogFile("saving"))
        return;
    std::string name = openName;
    showScreenMessage("Writing " + name);
    bool written = writeCatalogRecords(saving.fd, progressRows()) && commitReplacement(saving);
    if (!written) {
        abandonReplacement(saving);
        reportError("Could not write " + name);
        return;
    }
    shell.catalogChanged = false;
}

void loadCatalog() {
    if (shell.catalogChanged && catalogHoldsVolumes() && askDoYouWantTo("save the last catalog"))
        saveCatalog();
    if (!askCatalogFile("loading"))
        return;
    std::string name = openName;
    showScreenMessage("Removing previous catalog from memory.");
    removeEveryVolume();
    shell.catalogChanged = false;
    showScreenMessage("Reading " + name);
    bool complete = readCatalogRecords(readingFd, progressRows());
    closeReading();
    if (!complete)
        reportError("Could not read all of " + name);
}

void resetCatalogFile() {
    abandonReplacement(saving);
    closeReading();
    openName.clear();
}

} // namespace velkor
