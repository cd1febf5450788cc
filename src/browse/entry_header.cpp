// The header rows of the browser: title, keywords and the start of the description.
#include "browse/entry_header.h"

#include "ui/colors.h"
#include "ui/screen.h"

namespace velkor {

void drawEntryHeader(const KeywordRec* keywords, const DescLine* description,
                     std::string_view title, std::string_view longName) {
    const bool named = !longName.empty();
    const std::string_view gap = title.empty() ? "" : "  ";
    const int nameColumns = named ? longNameColumns(longName) : 0;
    // The name joins the title only when keywords and description occupy both other rows. A title
    // of 40 and a gap of 2 leave room for 38 columns; a wider name is not shown at all.
    const bool nameInTitle = named && keywords && description &&
                             static_cast<int>(title.size() + gap.size()) + nameColumns <= 80;
    ScreenWindow kept = screen.window;
    int x = whereX();
    int y = whereY();
    setWindow(1, 1, ScreenColumns, screen.rows);

    gotoXY(1, 2);
    clearToEndOfRow();
    int length = static_cast<int>(title.size()) +
                 (nameInTitle ? static_cast<int>(gap.size()) + nameColumns : 0);
    // Length 20 starts at column 30 and length 79 at column 1, so the start never falls below 1.
    gotoXY(length < 80 ? 40 - length / 2 : 1, 2);
    writeText(title.substr(0, 80));
    if (nameInTitle) {
        writeText(gap);
        writeLongNameText(longName, nameColumns);
    }

    setAttribute(color(NormalText));
    gotoXY(1, 3);
    if (!keywords && named) {
        writeChar(' ');
        writeLongNameText(longName, 78);
    }
    // Settled before the loop below, which advances keywords and may leave it null.
    const bool nameOnDescriptionRow = keywords && !description && named;
    for (int n = 0; keywords && n < 7; keywords = keywords->next, ++n) {
        writeChar(' ');
        writeText(keywords->text.view());
    }
    // Clears only while the cursor is still on row 3; after a move to the next row the clear would
    // hit that one instead.
    if (whereY() == 3)
        clearToEndOfRow();

    gotoXY(1, 4);
    if (nameOnDescriptionRow)
        writeLongNameText(longName, 79);
    if (description) {
        writeText(description->text.view());
        if (description->next)
            writeText(description->next->text.view());
    }
    // Also after a short second line, so that nothing of an earlier entry stays behind.
    if (whereY() == 4)
        clearToEndOfRow();

    // The window comes back before the cursor, because x and y were read inside it.
    setWindow(kept.left, kept.top, kept.right, kept.bottom);
    gotoXY(x, y);
    setAttribute(color(MenuSelected));
}

} // namespace velkor
