// The preview of a line format and the dialogue of the three formats.
#include <vector>

#include "base/keys.h"
#include "base/text.h"
#include "options/format_options.h"
#include "options/format_preview.h"
#include "options/options_test.h"
#include "ui/colors.h"

namespace velkor {

// Checks how a line format is turned into column headings, and how the dialogue edits the three
// formats. formatPreview puts the headings in the window from row 2 and a legend of the format
// characters from row 14. The dialogue tests queue their keys with script before they call
// askLineFormats, then compare the formats left in options and texts that were on the screen at
// some moment. They expect "V U r f", "V S" and "Fs d L V T" to be in place when a test starts.
class FormatPreviewTest : public OptionsTest {
  protected:
    // Counts the tones that have both the error frequency and the error length: the comparison is
    // 0 or 1 and is added up. A tone of another kind with the same two values would count too.
    int errorTones() const {
        int n = 0;
        for (const ToneRecord& t : tp->sound.tones)
            n += t.hz == options.errorFrequency && t.ms == options.errorLength;
        return n;
    }
};

// Letters differ by case: "s" is the size, "S" the full subdirectory name. "Fs x" joins
// "Filename.ext" and "|----Size", copies the blank, and shows the unknown "x" as "?" with one
// error tone.
TEST_F(FormatPreviewTest, HeadingsOfEachCharacterFromRowTwoInHighlight) {
    struct Case {
        // "/" is shown itself and ends its row. "P" takes three rows of dots, so in "dPt" the time
        // heading lands on row 6.
        const char* format;
        std::vector<std::string> rows; // working-window rows 2 on, trailing blanks removed
        int errors;
    } cases[] = {
        {"Fs x", {"Filename.ext|----Size ?"}, 1},
        {"V U r f", {"Volume name |Updated |-Time-| |----Free"}, 0},
        {"V/S",
         {"Volume name/", "Subdirectory name-------------------------------------------------|"},
         0},
        {"dPt", {"|-Date-|", ".", ".", ".", "|-Time-|"}, 0},
        {"uTLDK", {"|----UsedSubdirectory (trunc.)-|Library nameDescription----->Keywords-->"}, 0},
        {"Sq", {"Subdirectory name-------------------------------------------------|?"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Tones pile up over the cases, so the count of one case needs an empty record.
        tp->sound.tones.clear();
        formatPreview(c.format);
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(trimmedRight(windowRow(2 + static_cast<int>(i))), c.rows[i]);
        EXPECT_EQ(errorTones(), c.errors);
        // The window starts one row below the top of the screen: screen row 3 is window row 2.
        EXPECT_EQ(screenAttrAt(1, 3), color(Highlight));
    }
}

TEST_F(FormatPreviewTest, LegendBelowTheMiddleRow) {
    formatPreview("");
    EXPECT_EQ(trimmedRight(windowRow(12)), blanks(25) + "Choose a format for printing:");
    // Entries at columns 9, 31 and 58.
    auto line = [](std::string a, std::string b, std::string c) {
        std::string row = blanks(8) + a;
        // Columns count from 1, so 30 characters must stand before column 31, and 57 before column
        // 58.
        row += blanks(30 - static_cast<int>(row.size())) + b;
        if (!c.empty())
            row += blanks(57 - static_cast<int>(row.size())) + c;
        return row;
    };
    const std::string legend[] = {
        line(R"(" " = space)", R"("V" = Volume name)", R"("F" = File name)"),
        line(R"("/" = line feed)", R"("f" = space free)", R"("s" = file size)"),
        line(R"("P" = Page eject)", R"("u" = space used)", R"("d" = file date)"),
        line(R"("K" = Keywords)", R"("U" = date Updated)", R"("t" = file time)"),
        line(R"("D" = Description)", R"("r" = time updated)", R"("L" = Library name)"),
        line(R"("S" = full Sub. name)", R"("T" = Truncated sub. name)", R"("N" = long Name)"),
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(trimmedRight(windowRow(14 + i)), legend[i]) << "row " << 14 + i;
    // An empty format still gets the legend, but no headings.
    EXPECT_EQ(trimmedRight(windowRow(2)), "");
}

TEST_F(FormatPreviewTest, DialogueEditsTheThreeFormatsInTurn) {
    // Volume: type a new one, N, type again, Y. Subdir: Enter keeps it, Y. File: Esc.
    script({"V f", KeyEnter, 'n', "V u", KeyEnter, 'y', KeyEnter, 'Y', "F s", KeyEsc});
    // "V f" is previewed, then refused with N, and the same format is asked again. "F s" is typed
    // but dropped by Esc, while the two formats confirmed before it stay changed.
    askLineFormats();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(options.volumeLineFormat.str(), "V u");
    EXPECT_EQ(options.subdirLineFormat.str(), "V S");
    EXPECT_EQ(options.fileLineFormat.str(), "Fs d L V T");
    EXPECT_TRUE(everShown("Is this correct?"));
    EXPECT_TRUE(everShown("Volume name |----Free"));
    EXPECT_TRUE(everShown("Volume name |----Used"));
}

// Text typed before Esc is not stored, and Esc also skips the questions for the other two formats.
TEST_F(FormatPreviewTest, EscOnTheFirstFormatLeavesAllThree) {
    script({"F", KeyEsc});
    askLineFormats();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(options.volumeLineFormat.str(), "V U r f");
    EXPECT_EQ(options.subdirLineFormat.str(), "V S");
    EXPECT_EQ(options.fileLineFormat.str(), "Fs d L V T");
}

// "Fs" was entered and previewed, but N refused it, so it must not reach options.
TEST_F(FormatPreviewTest, EscAfterAnsweringNKeepsTheOldFormat) {
    script({"Fs", KeyEnter, 'N', KeyEsc});
    askLineFormats();
    EXPECT_EQ(options.volumeLineFormat.str(), "V U r f");
}

TEST_F(FormatPreviewTest, FieldIsFiftyNineWideAtColumnTen) {
    options.volumeLineFormat = "V";
    script({KeyEsc});
    std::string fieldRow;
    std::vector<std::uint8_t> attrs;
    // Looks while the dialogue waits for its key, when the field is sure to be on the screen.
    term().beforeKey = [&](int) {
        fieldRow = windowRow(21);
        attrs = {screenAttrAt(9, 22), screenAttrAt(10, 22), screenAttrAt(68, 22),
                 screenAttrAt(69, 22)};
    };
    askLineFormats();
    // Column 10 is index 9, and 59 characters from there end at column 68. The attributes are
    // therefore read on both sides of each edge: 9 and 10, 68 and 69.
    EXPECT_EQ(fieldRow.substr(9, 59), fitted("V", 59));
    std::uint8_t normal = color(NormalText), high = color(Highlight);
    EXPECT_EQ(attrs, (std::vector<std::uint8_t>{normal, high, high, normal}));
}

} // namespace velkor
