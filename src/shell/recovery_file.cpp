// Writing, finding and retiring the recovery file.
#include "shell/recovery_file.h"

#include <unistd.h>

#include "base/options.h"
#include "catalog/catalog_file_records.h"
#include "platform/drives/host_files.h"
#include "platform/files/file_identity.h"
#include "platform/files/replacement_file.h"
#include "shell/catalog_dialogue.h"
#include "shell/recovery_places.h"

namespace velkor {

namespace {

// The recovery file read in this run, to be removed once the catalogue it was written for
// is saved.
std::string recoveryRead;
std::string recoveryCatalogue;

bool writeReplacing(const std::string& hostPath) {
    ReplacementFile recovery;
    if (!beginReplacement(hostPath, recovery))
        return false;
    if (writeCatalogRecords(recovery.fd) && commitReplacement(recovery))
        return true;
    abandonReplacement(recovery);
    return false;
}

bool writePrivate(const std::string& beside, std::string& path) {
    int fd = createPrivateRecoveryFile(beside, path);
    if (fd < 0)
        return false;
    bool written = writeCatalogRecords(fd) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written)
        ::unlink(path.c_str());
    return written;
}

} // namespace

std::string recoveryHostPath() {
    std::string path = resolveHostPath(recoveryNameFor(options.catalogFileName.view()));
    // A catalogue named on a drive that is gone: the current folder still takes it.
    return path.empty() ? recoveryNameFor("VELK.CAT") : path;
}

bool writeRecoveryFile(std::string* place) {
    const std::string beside = recoveryHostPath();
    std::string written;
    if (writeReplacing(beside))
        written = beside;
    std::string state = stateRecoveryPath(beside);
    if (written.empty() && !state.empty() && makeFoldersFor(state) && writeReplacing(state))
        written = state;
    if (written.empty() && !writePrivate(beside, written))
        return false;
    if (place)
        *place = written;
    return true;
}

std::string foundRecoveryFile() {
    const std::string catalogPath = resolveHostPath(options.catalogFileName.view());
    const std::string beside = recoveryHostPath();
    const std::string state = stateRecoveryPath(beside);
    for (const std::string& place : {beside, state, newestPrivateRecoveryFile(beside)})
        if (!place.empty() && isNewerFile(place, catalogPath))
            return place;
    return {};
}

std::string recoveryFileNotice() {
    const std::string found = foundRecoveryFile();
    if (found.empty())
        return {};
    // Beside the catalogue it goes by the name the user knows; elsewhere by where it is.
    const std::string name =
        found == recoveryHostPath() ? recoveryNameFor(options.catalogFileName.view()) : found;
    return "Unsaved changes were kept in " + name + " - read it with Read a catalog";
}

void recoveryFileRead(const std::string& hostPath, const std::string& catalogName) {
    const std::string catalogueName = options.catalogFileName.str();
    options.catalogFileName = catalogName; // the places are those of the name before
    const std::string found = foundRecoveryFile();
    if (!found.empty() && canonicalPath(found) == canonicalPath(hostPath)) {
        recoveryRead = canonicalPath(found);
        recoveryCatalogue = canonicalPath(resolveHostPath(catalogName));
        return; // the name before is the one to save under
    }
    options.catalogFileName = catalogueName;
}

void catalogueSaved(const std::string& hostPath) {
    if (recoveryRead.empty() || canonicalPath(hostPath) != recoveryCatalogue)
        return;
    ::unlink(recoveryRead.c_str());
    resetRecoveryFile();
}

void resetRecoveryFile() {
    recoveryRead.clear();
    recoveryCatalogue.clear();
}

} // namespace velkor
