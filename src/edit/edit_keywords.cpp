// The keyword step: the keywords edited in the slots where the detail view shows them.
#include "base/keys.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "edit/edit_fields.h"
#include "ui/line_editor.h"

namespace velkor {

namespace {

// The link that holds keyword k (0-based): the chain's head or a keyword's next.
KeywordRec** linkOf(KeywordRec*& chain, int k) {
    // Stops early at the end of the chain; the null link it then returns is where editSlot appends
    // a new keyword.
    KeywordRec** link = &chain;
    for (int i = 0; i < k && *link; ++i)
        link = &(*link)->next;
    return link;
}

bool blank(const KeywordRec& keyword) {
    return trimmedRight(keyword.text.view()).empty();
}

void removeBlankKeywords(KeywordRec*& chain) {
    KeywordRec** link = &chain;
    while (*link) {
        KeywordRec* keyword = *link;
        if (!blank(*keyword)) {
            // link moves on only past a kept keyword; after a removal it already leads to the next
            // one, so blanks in a row are all caught.
            link = &keyword->next;
            continue;
        }
        *link = keyword->next;
        // freeKeywords takes a chain, so the keyword is cut off first to keep the rest from being
        // freed with it.
        keyword->next = nullptr;
        freeKeywords(keyword);
    }
}

// One slot; returns the key that ended it.
int editSlot(KeywordRec*& chain, int k, int extraFlags) {
    KeywordRec** link = linkOf(chain, k);
    if (!*link) {
        *link = newKeywordRec();
        (*link)->text = blanks(10);
    }
    std::string text = fitted((*link)->text.view(), 10);
    int key = 0;
    // Each slot takes 11 columns and a row 77: slot 8 gives 88, which is column 13 of row 14.
    editField(2 + (11 * k) % 77, 13 + (11 * k) / 77, EditJustifyLeft | EditUpperCase | extraFlags,
              text, key);
    (*link)->text = padded<10>(text);
    return key;
}

int keywordKeys(KeywordRec*& chain, int extraFlags) {
    for (int k = 0;;) {
        int key = editSlot(chain, k, extraFlags);
        if (key == ExtendedKeyBase + KeyShiftTab) {
            if (k == 0)
                return ExtendedKeyBase + KeyShiftTab;
            --k;
        } else if (key == KeyEsc || key == KeyEnter) {
            return key;
        } else if (key == ExtendedKeyBase + KeyF9 && (extraFlags & EditF9Ends)) {
            // Without EditF9Ends, F9 falls through to the last branch and moves on like any other
            // key.
            return ExtendedKeyBase + KeyF9;
        } else if (++k == KeywordSlots) {
            return KeyEnter;
        }
    }
}

} // namespace

KeywordRec* copyKeywords(const KeywordRec* first) {
    KeywordRec* copy = nullptr;
    KeywordRec** link = &copy;
    for (; first; first = first->next) {
        *link = newKeywordRec();
        (*link)->text = first->text;
        link = &(*link)->next;
    }
    return copy;
}

int editKeywords(KeywordRec*& chain, int extraFlags) {
    int key = keywordKeys(chain, extraFlags);
    // Blank keywords stay in the chain until editing ends, since removing one earlier would shift
    // the slots after it. This runs after Esc as well.
    removeBlankKeywords(chain);
    return key;
}

} // namespace velkor
