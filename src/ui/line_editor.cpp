// The fixed-width entry editor every text and number of the program is typed into.
#include "ui/line_editor.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "base/keys.h"
#include "base/text.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/sound.h"

namespace velkor {

// Edits one string in place: editField reads a key, handleKey applies it to the Edit record, and
// the whole field is redrawn until a key sets done. During the edit the text keeps its full width,
// padded with blanks, and every handler relies on that; the flags may shorten it only after the
// loop. This buffer outlives each call and holds the last changed text, which Ctrl-Enter offers in
// a later field.
std::string recallBuffer;

namespace {

constexpr std::size_t MaxFieldWidth = 255;

// The state of one edit; positions are 1-based as the user counts them.
struct Edit {
    // The caller's own string, so each key changes it at once; entry is the copy that Escape and a
    // refused number bring back.
    std::string& text;
    std::string entry;
    int width;
    int flags;
    // Typing into the last position moves this to width + 1, which also ends the edit.
    int p = 1;
    bool insertMode = false;
    // True until one key has been handled: a character typed then replaces the whole field, and a
    // tab then leaves it.
    bool firstKey = true;
    bool done = false;
};

// Places the cursor on position p; a field past column 80 continues on the next rows.
void placeCursor(int x, int y, int p) {
    // With x = 75 and p = 10 on an 80-column screen the offset is 83, which is column 4 of the
    // next row.
    int offset = x + p - 2;
    gotoXY(offset % ScreenColumns + 1, y + offset / ScreenColumns);
}

// The blank added at the end makes up for the erased character and keeps the width; the range
// check also covers a field of width 0.
void removeAt(Edit& e, int p) {
    if (p < 1 || p > e.width)
        return;
    e.text.erase(static_cast<std::size_t>(p - 1), 1);
    e.text.push_back(' ');
}

// Gives the 1-based position after the last non-blank, 3 for "ab  " and 1 for a blank field. In a
// full field that is width + 1, so the caller limits it.
int lastNonBlankEnd(const std::string& text) {
    std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? 1 : static_cast<int>(last) + 2;
}

void tabForward(Edit& e) {
    if (e.firstKey) {
        e.done = true;
        return;
    }
    // Stops lie at 1, 11, 21 and so on: from 1 or 10 the next is 11, from 11 it is 21. A stop
    // beyond the width ends the edit.
    int stop = ((e.p - 1) / 10 + 1) * 10 + 1;
    if (stop > e.width) {
        e.p = std::max(1, e.width);
        e.done = true;
    } else {
        e.p = stop;
    }
}

void tabBack(Edit& e) {
    if (e.firstKey) {
        e.done = true;
        return;
    }
    if (e.p > 1)
        e.p = ((e.p - 2) / 10) * 10 + 1;
}

// Offers the last changed entry in an untouched field, and takes it back the second time.
void recall(Edit& e) {
    e.p = 1;
    if (e.text == e.entry) {
        // The remembered text may come from a field of another width, so it is cut or padded to
        // fit this one.
        std::string offered = recallBuffer.substr(0, static_cast<std::size_t>(e.width));
        offered.resize(static_cast<std::size_t>(e.width), ' ');
        e.text = offered;
    } else {
        e.text = e.entry;
    }
}

void extendedKey(Edit& e, int code) {
    switch (code) {
    case KeyLeft:
        e.p = std::max(1, e.p - 1);
        break;
    case KeyRight:
        e.p = std::max(1, std::min(e.p + 1, e.width));
        break;
    case KeyHome:
        e.p = 1;
        break;
    case KeyEnd:
        e.p = std::max(1, std::min(lastNonBlankEnd(e.text), e.width));
        break;
    case KeyDel:
        removeAt(e, e.p);
        break;
    case KeyIns:
        e.insertMode = !e.insertMode;
        break;
    case KeyShiftTab:
        tabBack(e);
        break;
    case KeyUp:
        // One screen row is one step: position 95 goes to 15, while position 80 or less is on the
        // first row and stays.
        if (e.p > ScreenColumns)
            e.p -= ScreenColumns;
        break;
    case KeyDown:
        if (e.width - ScreenColumns > e.p)
            e.p += ScreenColumns;
        break;
    case KeyF9:
        if (e.flags & EditF9Ends)
            e.done = true;
        break;
    case KeyUnstorable:
        errorSound();
        break;
    default:
        break;
    }
}

void typeCharacter(Edit& e, char c) {
    if (e.firstKey)
        e.text.assign(static_cast<std::size_t>(e.width), ' ');
    // Ends the edit before the indexing below, which needs at least one character.
    if (e.width == 0) {
        e.done = true;
        return;
    }
    std::size_t at = static_cast<std::size_t>(e.p - 1);
    if (e.insertMode) {
        // Dropping the last character makes room for the new one: X typed at position 2 of "abcd"
        // gives "aXbc", and the d is lost.
        e.text.pop_back();
        e.text.insert(at, 1, ' ');
    }
    e.text[at] = c;
    ++e.p;
    if (e.p > e.width)
        e.done = true;
}

// Acts on one key; returns the key as the caller gets it (the second code of an extended key).
int handleKey(Edit& e, int key) {
    switch (key) {
    case KeyEnter:
        e.done = true;
        return key;
    case KeyEsc:
        // Restoring the text first also keeps an abandoned edit out of recallBuffer, since the
        // text then equals entry.
        e.text = e.entry;
        e.done = true;
        return key;
    case KeyBackspace:
        if (e.p > 1) {
            --e.p;
            removeAt(e, e.p);
        }
        return key;
    case KeyTab:
        tabForward(e);
        return key;
    case KeyCtrlEnter:
        recall(e);
        return key;
    case 0: {
        // Read without the tone, as the prompt has already sounded for the leading 0 of this key.
        int code = readKeyRaw();
        extendedKey(e, code);
        return ExtendedKeyBase + code; // F9 is not the "C" that filled the field
    }
    default:
        typeCharacter(e, static_cast<char>(key));
        return key;
    }
}

// What a decimal number reads as: blanks, an optional sign, digits, an optional fraction
// and exponent, and nothing after.
bool isDecimalNumber(std::string_view s) {
    std::size_t i = 0, n = s.size();
    // Moves i past a run of digits and tells whether there was at least one, so "5.", ".5" and
    // "1e" are all refused.
    auto digits = [&] {
        std::size_t start = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
        return i > start;
    };
    while (i < n && s[i] == ' ')
        ++i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    if (!digits())
        return false;
    if (i < n && s[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == n;
}

void applyFlags(int flags, std::string& text) {
    // Justifying comes before trimming because it moves leading blanks to the end: "  ab" becomes
    // "ab  " and then "ab".
    if (flags & EditJustifyLeft)
        justifyLeft(text);
    if (flags & EditTrimRight)
        trimRight(text);
    if (flags & EditUpperCase)
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

} // namespace

// On return key holds the last key handled, or 0 when a numeric entry was refused; editDateTime
// relies on that 0 to ask for the same part again.
void editField(int x, int y, int flags, std::string& text, int& key) {
    if (text.size() > MaxFieldWidth)
        text.resize(MaxFieldWidth);
    std::uint8_t remembered = textAttribute();
    setAttribute(color(Highlight));
    gotoXY(x, y);
    showCursor();
    Edit e{text, text, static_cast<int>(text.size()), flags};
    writeText(text);
    placeCursor(x, y, e.p);
    key = 0;
    while (!e.done) {
        key = handleKey(e, readKeyWithPrompt());
        // Cleared only after handleKey, whose handlers test it. Any key counts, so moving the
        // cursor first lets the user edit the old text instead of replacing it.
        e.firstKey = false;
        gotoXY(x, y);
        writeText(text);
        placeCursor(x, y, e.p);
    }
    // Compared before the flags are applied, so trimming or upper-casing alone does not count as a
    // change.
    if (text != e.entry)
        recallBuffer = text;
    hideCursor();
    setAttribute(remembered);
    gotoXY(x, y);
    applyFlags(flags, text);
    // Taken from entry because the flags may have shortened text, and the redraw has to cover the
    // full field.
    std::size_t width = e.entry.size();
    if (flags & EditNumeric) {
        justifyLeft(text);
        trimRight(text);
        // A blank field fails too, as at least one digit is needed.
        if (!isDecimalNumber(text)) {
            errorSound();
            text = e.entry;
            key = 0;
        }
        // Numbers are right-aligned on the screen only: "12" in a field of 5 is drawn after three
        // blanks, but the caller receives "12".
        writeText(blanks(static_cast<int>(width) - static_cast<int>(text.size())) + text);
    } else {
        writeText(text + blanks(static_cast<int>(width) - static_cast<int>(text.size())));
    }
    gotoXY(x, y);
}

void justifyLeft(std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    // An empty or blank text has nothing to move and stays as it is.
    if (first == std::string::npos)
        return;
    text.erase(0, first);
    // Puts the removed blanks back at the end, so the length is unchanged, as a fixed-width field
    // needs.
    text.append(first, ' ');
}

void resetRecallBuffer() {
    recallBuffer.clear();
}

} // namespace velkor
