// The entry editor: keys, first-key rule, stops, recall, flags and numbers.
#include <string>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
#include "support/program_test.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/line_editor.h"

namespace velkor {

namespace {

// Raw key codes as the keyboard delivers them: an extended key is 0 and its second code.
using Keys = std::vector<int>;

// Builds a key queue: the characters of the text first, then the raw codes, which is where
// extended keys go. The cast through unsigned char keeps bytes above 127 from turning into
// negative codes.
Keys typed(std::string_view text, Keys after = {}) {
    Keys k;
    for (char c : text)
        k.push_back(static_cast<unsigned char>(c));
    k.insert(k.end(), after.begin(), after.end());
    return k;
}

// One edit from start to end. The length of the starting text is the width of the field, so its
// blanks count; expected is the text after the flags have been applied, and key is what editField
// reports, 0 for a rejected number.
struct EditCase {
    const char* name;
    std::string text;
    int flags;
    Keys keys;
    std::string expected;
    int key;
};

} // namespace

class LineEditorTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        drawScreenFrame(); // the working window is current, as in every dialogue
    }
    // Queues the codes and runs one edit. The row is counted in the working window, so row 15 is
    // screen row 16. The key starts at -1, a value no case expects, so a reported 0 has to come
    // from editField.
    int edit(std::string& text, int flags, const Keys& keys, int x = 7, int y = 15) {
        for (int k : keys)
            term().key(k);
        int key = -1;
        editField(x, y, flags, text, key);
        return key;
    }
    int errorTones() const {
        int n = 0;
        for (const ToneRecord& t : tp->sound.tones)
            n += t.hz == options.errorFrequency;
        return n;
    }
};

TEST_F(LineEditorTest, KeysActOnTheField) {
    const int Num = EditNumeric;
    // Many cases open with an arrow or Home because a character as first key clears the field and
    // Tab as first key ends the edit. Stops lie at positions 1, 11 and 21: from the end of 25
    // dots, Shift+Tab goes to 21, x is typed there, and the next three go to 21, 11 and 1. In
    // ABCD, inserting x gives xABC and y gives xyAB; with insert off again y overwrites the A,
    // giving xyBC.
    const EditCase cases[] = {
        {"first key replaces", "VELK.CAT  ", 0, typed("B\r"), "B         ", KeyEnter},
        {"arrow first, then typing overwrites", "ABCDEF", 0,
         typed("", {0, KeyRight, 'x', KeyEnter}), "AxCDEF", KeyEnter},
        {"full two-digit number ends on the second digit", " 5", Num, typed("12"), "12", '2'},
        {"insert mode loses the last character", "ABCD", 0,
         typed("", {0, KeyIns, 'x', 'y', KeyEnter}), "xyAB", KeyEnter},
        {"insert off again overwrites", "ABCD", 0,
         typed("", {0, KeyIns, 'x', 0, KeyIns, 'y', KeyEnter}), "xyBC", KeyEnter},
        {"Esc restores, flags still applied", "  name.cat   ",
         EditJustifyLeft | EditTrimRight | EditUpperCase, typed("zz\x1b"), "NAME.CAT", KeyEsc},
        {"backspace pulls the rest left", "ABCDE", 0,
         typed("", {0, KeyEnd, KeyBackspace, 0, KeyHome, KeyBackspace, KeyEnter}), "ABCE ",
         KeyEnter},
        {"del removes at the cursor", "ABCDE", 0, typed("", {0, KeyRight, 0, KeyDel, KeyEnter}),
         "ACDE ", KeyEnter},
        {"End goes after the last non-blank", "AB    ", 0, typed("", {0, KeyEnd, 'c', KeyEnter}),
         "ABc   ", KeyEnter},
        {"End in a full field stays on the last position", "ABCD", 0, typed("", {0, KeyEnd, 'x'}),
         "ABCx", 'x'},
        {"Left stops at the first position", "ABC", 0, typed("", {0, KeyLeft, 'x', KeyEnter}),
         "xBC", KeyEnter},
        {"Right stops at the last position", "ABC", 0,
         typed("", {0, KeyRight, 0, KeyRight, 0, KeyRight, 0, KeyRight, 'x'}), "ABx", 'x'},
        {"Up and Down do nothing in a field within one row", "ABCDEFGHIJ", 0,
         typed("", {0, KeyRight, 0, KeyUp, 0, KeyDown, 'x', KeyEnter}), "AxCDEFGHIJ", KeyEnter},
        {"Del on the last position blanks it", "ABC", 0,
         typed("", {0, KeyEnd, 0, KeyDel, KeyEnter}), "AB ", KeyEnter},
        {"typing to the end ends the edit", "ABC", 0, typed("", {0, KeyRight, 'x', 'y'}), "Axy",
         'y'},
        {"Tab as first key ends", "ABC", 0, typed("\t"), "ABC", KeyTab},
        {"Shift+Tab as first key ends", "ABC", 0, typed("", {0, KeyShiftTab}), "ABC",
         ExtendedKeyBase + KeyShiftTab},
        {"Tab moves to the next stop", std::string(25, '.'), 0,
         typed("", {0, KeyHome, KeyTab, 'x', KeyTab, 'y', KeyEnter}),
         ".........."
         "x........."
         "y....",
         KeyEnter},
        {"Tab past the last stop ends on the last position", std::string(15, '.'), 0,
         typed("", {0, KeyHome, KeyTab, KeyTab}), std::string(15, '.'), KeyTab},
        {"Shift+Tab moves back a stop", std::string(25, '.'), 0,
         typed("", {0, KeyEnd, 0, KeyShiftTab, 'x', 0, KeyShiftTab, 0, KeyShiftTab, 0, KeyShiftTab,
                    'y', KeyEnter}),
         "y" + std::string(19, '.') + "x....", KeyEnter},
        {"F9 ends with the flag", "ABC", EditF9Ends, typed("", {0, KeyRight, 0, KeyF9}), "ABC",
         ExtendedKeyBase + KeyF9},
        {"a C filling the field is no F9", "ABC", EditF9Ends, typed("XYC"), "XYC", 'C'},
        {"F9 does nothing without the flag", "ABC", 0,
         typed("", {0, KeyRight, 0, KeyF9, 'x', KeyEnter}), "AxC", KeyEnter},
        {"unknown extended key does nothing", "ABC", 0, typed("", {0, 59, 'x', KeyEnter}), "xBC",
         KeyEnter},
        {"upper case", "abc", EditUpperCase, typed("", {0, KeyRight, 'x', KeyEnter}), "AXC",
         KeyEnter},
        {"justify left", "  ab", EditJustifyLeft, typed("\r"), "ab  ", KeyEnter},
        {"trim right", "ab  ", EditTrimRight, typed("\r"), "ab", KeyEnter},
        {"trim right of all blanks is empty", "    ", EditTrimRight, typed("\r"), "", KeyEnter},
        {"numeric blank is rejected", " 5", Num, typed(" \r"), " 5", 0},
        {"numeric unchanged blank is rejected", "   ", Num, typed("\r"), "   ", 0},
        {"numeric is justified and trimmed", "  7 ", Num, typed("\r"), "7", KeyEnter},
        {"numeric with sign, fraction and exponent", "        ", Num, typed("-1.5e+3\r"), "-1.5e+3",
         KeyEnter},
        {"numeric with trailing text is rejected", "   ", Num, typed("1x\r"), "   ", 0},
        {"numeric with two numbers is rejected", "    ", Num, typed("1 2\r"), "    ", 0},
        {"numeric without fraction digits is rejected", "   ", Num, typed("1.\r"), "   ", 0},
        {"numeric without exponent digits is rejected", "   ", Num, typed("1e\r"), "   ", 0},
        {"numeric sign alone is rejected", "   ", Num, typed("-\r"), "   ", 0},
        {"numeric Esc keeps the entry and its key", " 25", Num, typed("9\x1b"), "25", KeyEsc},
        {"width 0 ends at the first character", "", 0, typed("x"), "", 'x'},
    };
    for (const EditCase& c : cases) {
        term().keys.clear();
        std::string text = c.text;
        int key = edit(text, c.flags, c.keys);
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
        // Leftover keys would show an edit that ended too early; a case whose last character fills
        // the field queues no Enter for that reason.
        EXPECT_TRUE(term().keys.empty()) << c.name << ": keys left over";
    }
}

TEST_F(LineEditorTest, RejectedNumberSoundsTheErrorAndRedrawsTheEntry) {
    std::string text = " 5";
    // The blank replaces the 5, and Enter on an empty number is refused: the key is 0 and the old
    // entry is back on screen row 4, which is window row 3.
    EXPECT_EQ(edit(text, EditNumeric, typed(" \r"), 10, 3), 0);
    EXPECT_EQ(errorTones(), 1);
    EXPECT_EQ(screenText(4, 10, 11), " 5");
    text = " 5";
    edit(text, EditNumeric, typed("8\r"), 10, 3);
    EXPECT_EQ(errorTones(), 1);
    EXPECT_EQ(screenText(4, 10, 11), " 8"); // right-aligned
}

TEST_F(LineEditorTest, ACharacterTheCodePageCannotHoldIsRefusedWithATone) {
    // "caf", then a euro sign, then "e": the euro sign leaves no gap and nothing unsaid.
    std::string text(10, ' ');
    edit(text, 0, typed("caf", {0, KeyUnstorable, 'e', KeyEnter}));
    EXPECT_EQ(text, "cafe      ");
    EXPECT_EQ(errorTones(), 1);
    // As the first key it does not clear the field either.
    text = "kept      ";
    edit(text, 0, typed("", {0, KeyUnstorable, KeyEnter}));
    EXPECT_EQ(text, "kept      ");
    EXPECT_EQ(errorTones(), 2);
}

TEST_F(LineEditorTest, TrimmedTextIsErasedOnScreenAfterTheEdit) {
    std::string text = "ABCDEFGH";
    edit(text, EditTrimRight, typed("xy\r"), 3, 5);
    EXPECT_EQ(text, "xy");
    // The field covered columns 3 to 10; after trimming only xy in columns 3 and 4 is left, with
    // blanks up to column 12.
    EXPECT_EQ(screenText(6, 1, 12), "  xy        ");
}

TEST_F(LineEditorTest, CtrlEnterOffersTheLastChangedEntryAndTakesItBack) {
    std::string first = "OLD.CAT   ";
    edit(first, 0, typed("NEW.CAT\r"));
    EXPECT_EQ(recallBuffer, "NEW.CAT   ");

    struct Case {
        const char* name;
        Keys keys;
        std::string expected;
    } cases[] = {
        {"once", typed("\n\r"), "NEW.CA"},
        {"twice", typed("\n\n\r"), "FIELD1"},
        {"after a change it restores the entry",
         typed("", {0, KeyRight, 'x', KeyCtrlEnter, KeyEnter}), "FIELD1"},
    };
    for (const Case& c : cases) {
        // The edits may change the buffer themselves, so each case sets it afresh. The field has
        // six positions, so the ten-character recall text is cut to NEW.CA, and a second
        // Ctrl+Enter swaps FIELD1 back in.
        recallBuffer = "NEW.CAT   ";
        std::string text = "FIELD1";
        edit(text, 0, c.keys);
        EXPECT_EQ(text, c.expected) << c.name;
    }
    // A short recall text is padded to the field.
    recallBuffer = "AB";
    std::string text = "FIELD1";
    edit(text, 0, typed("\n\r"));
    EXPECT_EQ(text, "AB    ");
}

TEST_F(LineEditorTest, RecallBufferKeepsTheUnprocessedTextOfChangedEditsOnly) {
    std::string text = "abc  ";
    // The buffer gets xy in lower case with its blanks, taken before the flags turn the entry into
    // XY.
    edit(text, EditUpperCase | EditTrimRight, typed("xy\r"));
    EXPECT_EQ(text, "XY");
    EXPECT_EQ(recallBuffer, "xy   ");
    text = "other";
    // Neither an Enter without a change nor an Esc after typing replaces the recall text.
    edit(text, 0, typed("\r"));
    EXPECT_EQ(recallBuffer, "xy   ");
    edit(text, 0, typed("zz\x1b"));
    EXPECT_EQ(recallBuffer, "xy   ");
}

TEST_F(LineEditorTest, LongFieldContinuesOnTheNextRowsAndUpDownMoveBy80) {
    std::string text(255, '.');
    struct Seen {
        int column, row;
    };
    std::vector<Seen> seen;
    // The hook runs before each code is read, so an extended key adds two records. Record 2 * i is
    // therefore the cursor before key i; the 12 codes of the six arrows put the position for Z at
    // record 12.
    term().beforeKey = [&](int) { seen.push_back({cursorColumn(), cursorRow()}); };
    // Down moves while w - 80 > p: 1, 81, 161, 241, then stays; Up goes back while p > 80.
    Keys keys = {0, KeyDown, 0, KeyDown, 0, KeyDown, 0, KeyDown, 0, KeyUp, 0, KeyUp, 'Z', KeyEnter};
    edit(text, 0, keys, 7, 3);
    ASSERT_GE(seen.size(), 14u);
    // Working-window row 3 is screen row 4; position p is at column ((7 + p - 2) mod 80) + 1.
    const int rows[] = {4, 5, 6, 7, 7, 6, 5};
    // From 241 Down stays, as 255 - 80 = 175 is not above it, so row 7 appears twice; the two Ups
    // lead back to 161 and 81.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(seen[2 * i].column, 7) << i;
        EXPECT_EQ(seen[2 * i].row, rows[i]) << i;
    }
    // Position 81 is index 80: the first position of the second row, at column 7 of screen row 5.
    EXPECT_EQ(text[80], 'Z');
    EXPECT_EQ(screenCharAt(7, 5), 'Z');
    // The field's last position, 255, is at column (7 + 253) mod 80 + 1 = 21 of the fourth row.
    EXPECT_EQ(screenCharAt(21, 7), '.');
    // The cells just after the last position and just before the first stay blank, so the field
    // does not draw outside itself.
    EXPECT_EQ(screenCharAt(22, 7), ' ');
    EXPECT_EQ(screenCharAt(6, 4), ' ');
}

TEST_F(LineEditorTest, EveryKeySoundsThePromptButTheSecondCodeOfAnExtendedKey) {
    std::string text = "ABC";
    edit(text, 0, typed("", {0, KeyRight, 0, KeyLeft, 'x', KeyEnter}));
    int prompts = 0;
    for (const ToneRecord& t : tp->sound.tones)
        prompts += t.hz == options.promptFrequency;
    // Six codes but four keys: Right, Left, x and Enter. The menus differ: there both codes of an
    // extended key sound.
    EXPECT_EQ(prompts, 4);
}

TEST_F(LineEditorTest, FieldIsHighlightedWithAVisibleCursorWhileEditing) {
    // The attribute is set beforehand so that the checks below can tell that editField puts it
    // back.
    setAttribute(color(NormalText));
    std::string text = "AB";
    std::uint8_t during = 0;
    bool visible = false;
    // The hook samples the cell while the edit is still open; window row 15 is screen row 16.
    term().beforeKey = [&](int) {
        during = screenAttrAt(7, 16);
        visible = screen.cursorVisible;
    };
    edit(text, 0, typed("\r"));
    EXPECT_EQ(during, color(Highlight));
    EXPECT_TRUE(visible);
    EXPECT_FALSE(screen.cursorVisible);
    EXPECT_EQ(textAttribute(), color(NormalText));
    EXPECT_EQ(screenAttrAt(7, 16), color(NormalText));
}

} // namespace velkor
