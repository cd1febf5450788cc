// Yes/no questions, the two pauses on the status line, and warnings with a pause.
#pragma once

#include <string_view>

namespace velkor {

// Reads keys until one of the upper-case letters, typed in either case; that letter.
char readAnswer(std::string_view letters);
// Reads keys until Y or N in either case; true for Y.
bool askYesNo();
// Text + "? " centred on the row, then a blinking block in place of the cursor.
void showQuestion(int row, std::string_view text);
// drawScreenFrame, then showQuestion on middleRow.
void askAtMiddle(std::string_view text);
// askAtMiddle with "Do you " + text, then askYesNo.
bool askDoYou(std::string_view text);
// askDoYou with "want to " + text.
bool askDoYouWantTo(std::string_view text);
// showScreenMessage with "Drive, path and complete filename for " + text + "?".
void askFileNameFor(std::string_view text);
// "Press [ENTER] to continue" on the status line until Enter.
void waitEnter();
// Enter or Esc; true for Esc.
bool waitEnterOrEsc();
// warn, then waitEnter.
void reportError(std::string_view text);
// warn, waitEnterOrEsc, then the warning is cleared; true for Esc.
bool warnAndAskEsc(std::string_view text);

} // namespace velkor
