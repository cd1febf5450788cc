// The full-screen detail views of a volume, a subdirectory and a file, and the browser's
// [F9] that shows them.
#pragma once

namespace velkor {

struct VolumeRec;

// The width of a size on the detail views (and of its field in Modify): every size up to
// 2,147,483,647 fits, so the fields after it stay where Modify edits them.
inline constexpr int SizeDigits = 10;
// Where Modify edits them on row 4 of a volume's view and row 8 of a file's view.
inline constexpr int UsedColumn = 6;
inline constexpr int FreeColumn = UsedColumn + SizeDigits + 7; // after "  Free="
inline constexpr int FileSizeColumn = 7;                       // after "Size ="
inline constexpr int FileDateColumn =
    FileSizeColumn + SizeDigits + 19; // after "   Last modified - "

// Each writes the view of currentVolume, currentSubdir or currentFile into the cleared
// working window. Modify edits the fields in place on these views, so their rows and
// columns are fixed: working-window rows 2, 4, 6 and 8 hold the fields, row 11
// "Keywords :" with the keywords from row 13, row 18 "Description:" with the text from
// row 20, every text from column 1.
void showVolumeDetails();
// Row 6 of a volume's view: "Last updated - " and its date and time.
void showLastUpdated(const VolumeRec& volume);
void showSubdirDetails();
void showFileDetails();

// The working-window row the description starts on: 20, or higher on a screen of fewer than
// 25 lines, so that the four rows its 255 characters take stay inside the window (a field
// running past the window's end would scroll it). "Description:" stands on the row above
// it at the latest.
int descriptionRow();

// What [F8] on the details does with the entry of the level named by flags. The browser
// cannot modify an entry itself (modifying uses the browser's lists), so whoever offers
// modifying installs it; without one [F8] only closes the details.
using ModifyEntryHook = void (*)(int flags);
void setModifyEntryHook(ModifyEntryHook hook);

// The browser's [F9]: the frame and the detail view of the level named by flags (files
// unless VolumeLevel or SubdirLevel). With AllowModify it waits for Esc or [F8], and [F8]
// hands the entry to the installed hook; otherwise it waits for Enter.
void showBrowserDetails(int flags);

} // namespace velkor
