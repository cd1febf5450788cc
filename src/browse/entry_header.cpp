// The header rows of the browser: title, keywords and the start of the description.
#include "browse/entry_header.h"

#include <string>

#include "platform/cp437.h"
#include "ui/colors.h"
#include "ui/screen.h"

namespace velkor {

void drawEntryHeader(const KeywordRec* keywords, const DescLine* description,
                     std::string_view title, std::string_view longName) {
    const std::string shownName = longName.empty() ? std::string() : utf8ToCp437Shown(longName);
    std::string titled;
    if (!shownName.empty() && keywords && description &&
        title.size() + 2 + shownName.size() <= 80) {
        titled = std::string(title) + (title.empty() ? "" : "  ") + shownName;
        title = titled;
    }
    ScreenWindow kept = screen.window;
    int x = whereX();
    int y = whereY();
    setWindow(1, 1, ScreenColumns, screen.rows);

    gotoXY(1, 2);
    clearToEndOfRow();
    int length = static_cast<int>(title.size());
    gotoXY(length < 80 ? 40 - length / 2 : 1, 2);
    writeText(title.substr(0, 80));

    setAttribute(color(NormalText));
    gotoXY(1, 3);
    if (!keywords && !shownName.empty()) {
        writeChar(' ');
        writeText(std::string_view(shownName).substr(0, 78));
    }
    const bool nameOnDescriptionRow = keywords && !description && !shownName.empty();
    for (int n = 0; keywords && n < 7; keywords = keywords->next, ++n) {
        writeChar(' ');
        writeText(keywords->text.view());
    }
    if (whereY() == 3)
        clearToEndOfRow();

    gotoXY(1, 4);
    if (nameOnDescriptionRow)
        writeText(std::string_view(shownName).substr(0, 79));
    if (description) {
        writeText(description->text.view());
        if (description->next)
            writeText(description->next->text.view());
    }
    // Also after a short second line, so that nothing of an earlier entry stays behind.
    if (whereY() == 4)
        clearToEndOfRow();

    setWindow(kept.left, kept.top, kept.right, kept.bottom);
    gotoXY(x, y);
    setAttribute(color(MenuSelected));
}

} // namespace velkor
