// Number fields: edited again until the editor takes the text as a number.
#include <cstdlib>
#include <string>

#include "base/text.h"
#include "edit/edit_fields.h"
#include "ui/line_editor.h"

namespace velkor {

namespace {

std::int32_t toInt32(const std::string& text) {
    double v = std::strtod(text.c_str(), nullptr);
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

} // namespace

int editNumber(int x, int y, int width, int flags, std::int32_t& value) {
    for (;;) {
        // A value wider than its field keeps all its digits: cutting them would change it.
        std::string text = rightAligned(value, static_cast<std::size_t>(width));
        int key = 0;
        editField(x, y, flags | EditNumeric, text, key);
        if (key == 0)
            continue;
        value = toInt32(text);
        return key;
    }
}

} // namespace velkor
