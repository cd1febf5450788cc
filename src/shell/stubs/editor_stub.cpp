// Stand-in until the line editor, the dates and the host names are built.
#include "platform/host_files.h"
#include "ui/dates.h"
#include "ui/line_editor.h"

// Gives fixed answers for field entry, dates and host names: both edit routines leave their value
// untouched and report key 27 (Escape), so a caller sees an abandoned edit, while trimRight and
// blanks do real work.
std::string recallBuffer;
void editField(int, int, int, std::string&, int& key) { key = 27; }
void justifyLeft(std::string&) {}
void trimRight(std::string& text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
}
// A negative n counts as 0; cast directly to size_t, -1 would become an enormous length.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), ' '); }
PackedDateTime nowPacked() { return PackedDateTime{}; }
std::string formatDate(PackedDateTime) { return "01/01/80"; }
std::string formatTime(PackedDateTime) { return "00:00:00"; }
std::string formatDateTime(PackedDateTime d) { return formatDate(d) + "  " + formatTime(d); }
void editDateTime(PackedDateTime&, int& key) { key = 27; }
std::string resolveHostPath(std::string_view name) { return std::string(name); }
