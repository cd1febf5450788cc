// The edit loop of a working copy and the question that ends it.
#include "base/keys.h"
#include "edit/edit_fields.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "ui/sound.h"

namespace velkor {

bool editUntilCorrect(const std::vector<EditStep>& steps, const std::function<void()>& onF9,
                      const std::function<bool()>& named) {
    int last = static_cast<int>(steps.size()) - 1;
    for (;;) {
        int step = 0;
        while (step >= 0 && step <= last) {
            if (onF9)
                showStatus("[F9] to view file");
            int key = steps[static_cast<std::size_t>(step)]();
            if (key == KeyEsc)
                break;
            if (key == ExtendedKeyBase + KeyShiftTab)
                step = step == 0 ? last : step - 1;
            else if (key == ExtendedKeyBase + KeyF9 && onF9)
                onF9();
            else
                ++step;
        }
        showStatus("Is this correct?");
        if (!askYesNo())
            return false;
        if (!named || named())
            return true;
        errorSound(); // the placeholder's text is no name: it is typed first
    }
}

bool typedName(std::string_view nameOrPath) {
    std::size_t first = nameOrPath.find_first_not_of('\\');
    return first == std::string_view::npos || static_cast<unsigned char>(nameOrPath[first]) != 0xFF;
}

} // namespace velkor
