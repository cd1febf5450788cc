// "Save this catalog", "Read a catalog" and the dialogue that names the catalogue file.
#include "catalog/catalog_file.h"

#include <string>
#include <unistd.h>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_host.h"
#include "catalog/catalog_file_records.h"
#include "platform/host_files.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// The file askCatalogFile opened, until the save or the load that asked for it ends.
std::string openName;
CatalogReplacement saving;
// -1 means no file is open for reading; closeReading and openForLoading both depend on that value.
int readingFd = -1;

// May be called when nothing is open. Resetting to -1 keeps a second call from closing a
// descriptor number the system has since given to another file.
void closeReading() {
    if (readingFd >= 0)
        ::close(readingFd);
    readingFd = -1;
}

bool openForSaving(const std::string& hostPath) {
    // Ends any replacement still pending before saving is filled again, since its descriptor and
    // temporary path would otherwise be overwritten and lost.
    abandonCatalogReplacement(saving);
    return beginCatalogReplacement(hostPath, saving);
}

bool openForLoading(const std::string& hostPath) {
    closeReading();
    readingFd = openCatalogForReading(hostPath);
    return readingFd >= 0;
}

void removeEveryVolume() {
    for (int index = catalog.volumeTable.count(); index >= 1; --index)
        deleteVolume(index);
    // The scratch tables listed records that are gone now.
    catalog.subdirTable.clear();
    catalog.fileTable.clear();
    catalog.memberTable.clear();
}

} // namespace

bool askCatalogFile(std::string_view verb) {
    // Only the first letter counts: "saving" prepares a replacement, while "loading" or an empty
    // verb opens the file for reading.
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
        // A name without a dot gets the extension, so BACKUP becomes BACKUP.CAT and OLD.DAT stays
        // as typed.
        if (name.find('.') == std::string::npos)
            name += ".CAT";
        // Stored before the open is tried, so after a failure the next round offers the same name
        // for correction. Leaving with [ESC] skips this and keeps the earlier name.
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
    // The commit runs only when every record was written, so a partial file never takes the place
    // of the existing catalogue.
    bool written = writeCatalogRecords(saving.fd) && commitCatalogReplacement(saving);
    if (!written) {
        // A failed write leaves the temporary file open, and it is removed here; a failed commit
        // has already removed it.
        abandonCatalogReplacement(saving);
        reportError("Could not write " + name);
        return;
    }
    // Reached only after the commit succeeds, so a failed save still leads loadCatalog to offer
    // saving.
    shell.catalogChanged = false;
}

void loadCatalog() {
    if (shell.catalogChanged && catalogHoldsVolumes() && askDoYouWantTo("save the last catalog"))
        saveCatalog();
    if (!askCatalogFile("loading"))
        return;
    std::string name = openName;
    showScreenMessage("Removing previous catalog from memory.");
    // The new file is already open at this point. Cancelling the dialogue returns earlier, with
    // the volumes in memory untouched.
    removeEveryVolume();
    shell.catalogChanged = false;
    showScreenMessage("Reading " + name);
    bool complete = readCatalogRecords(readingFd);
    closeReading();
    if (!complete)
        reportError("Could not read all of " + name);
}

void resetCatalogFile() {
    abandonCatalogReplacement(saving);
    closeReading();
    openName.clear();
}

} // namespace velkor
