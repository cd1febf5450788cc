// The description step: the lines joined into one field of 255 and cut again at 40.
#include <string>

#include "base/text.h"
#include "browse/details.h"
#include "catalog/catalog.h"
#include "edit/edit_fields.h"
#include "ui/line_editor.h"

namespace velkor {

namespace {

// The description is edited as one string: the chain's texts are joined, edited and cut back into
// the same chain, whichever key ended the field. Copying builds separate records, so a copy can be
// edited without touching the original.
constexpr std::size_t DescriptionWidth = 255;
constexpr std::size_t LineWidth = 40;

// No blank is put between lines, because they are cut at exactly 40 characters, even within a
// word.
std::string joinedLines(const DescLine* line) {
    std::string text;
    for (; line; line = line->next)
        text += line->text.view();
    return text;
}

void storeLines(DescLine*& chain, std::string_view text) {
    DescLine** link = &chain;
    for (std::size_t at = 0; at < text.size(); at += LineWidth) {
        if (!*link)
            *link = newDescLine();
        (*link)->text = text.substr(at, LineWidth);
        link = &(*link)->next;
    }
    // A text of 95 characters fills three records (40, 40, 15) and a fourth is freed. For an empty
    // text link is still the head, so the chain becomes null.
    DescLine* leftOver = *link;
    *link = nullptr;
    freeDescription(leftOver);
}

} // namespace

DescLine* copyDescription(const DescLine* first) {
    DescLine* copy = nullptr;
    DescLine** link = &copy;
    for (; first; first = first->next) {
        *link = newDescLine();
        (*link)->text = first->text;
        link = &(*link)->next;
    }
    return copy;
}

int editDescription(DescLine*& chain, int extraFlags) {
    std::string text = fitted(joinedLines(chain), DescriptionWidth);
    int key = 0;
    editField(1, descriptionRow(), EditJustifyLeft | EditTrimRight | extraFlags, text, key);
    storeLines(chain, trimmedRight(text));
    return key;
}

} // namespace velkor
