// The depth-first walk of one drive into currentVolume, and the end pass after it.
#pragma once

#include <functional>
#include <string>

namespace velkor {

// Shows the files of currentSubdir as the merge or the end pass has marked them, and returns
// when the user is done with them. The browser above the update draws it.
using DirectoryDisplay = std::function<void()>;

// What a walk without the user goes by: from the command line, nothing is asked.
struct WalkAnswers {
    // Every subdirectory is included without a question.
    bool includeAll = false;
    // Called after every directory is merged (currentSubdir marked as the merge left it),
    // whatever showFilesWhileReading says; may be empty.
    DirectoryDisplay merged;
    // Called with the path of each directory that could not be read; may be empty.
    std::function<void(const std::string& path)> denied;
};

// Reads every directory of the drive the user includes (all of them with
// answers.includeAll), merging each into currentVolume (shown with display when
// showFilesWhileReading is on), then removes the subdirectories that were not seen (showing
// their files as deleted with display) and sets every remaining subdirectory Unchanged. The
// subdirectories but the first must be marked Deleted (not seen) before. Esc typed between
// directories while no question is asked offers to stop: on Y the walk ends there, and the
// directories not reached keep what the catalogue holds.
void walkDrive(char drive, const DirectoryDisplay& display, const WalkAnswers& answers = {});

} // namespace velkor
