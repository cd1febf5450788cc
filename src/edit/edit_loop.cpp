// The edit loop of a working copy and the question that ends it.
#include "base/keys.h"
#include "edit/edit_fields.h"
#include "ui/frame.h"
#include "ui/questions.h"

namespace velkor {

bool editUntilCorrect(const std::vector<EditStep>& steps, const std::function<void()>& onF9) {
    int last = static_cast<int>(steps.size()) - 1;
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
    return askYesNo();
}

} // namespace velkor
