// The title screen: the program's name in five rows of box-drawing block letters.
#include "shell/title_screen.h"

#include <string>

#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// The letters drawn with stand-ins for the double-line characters, mapped below.
constexpr const char* titleRows[5] = {
    "|   |  [====  |      |  [}  [===]  [===]", "|   |  |      |      | [}   |   |  |   |",
    "{] [}  >===   |      >=<    |   |  >=T=}", " | |   |      |      | {]   |   |  | {] ",
    " {=}   {====  {====  |  {]  {===}  |  {]",
};

char boxChar(char c) {
    switch (c) {
    case '=':
        return static_cast<char>(205);
    case '|':
        return static_cast<char>(186);
    case '[':
        return static_cast<char>(201);
    case ']':
        return static_cast<char>(187);
    case '{':
        return static_cast<char>(200);
    case '}':
        return static_cast<char>(188);
    case '>':
        return static_cast<char>(204);
    case '<':
        return static_cast<char>(185);
    case 'T':
        return static_cast<char>(203);
    default:
        return c;
    }
}

} // namespace

void showTitleScreen() {
    drawScreenFrame();
    std::uint8_t remembered = textAttribute();
    setAttribute(color(Highlight));
    for (int row = 0; row < 5; ++row) {
        std::string line = titleRows[row];
        for (char& c : line)
            c = boxChar(c);
        // Each row is centred by its own length, so all five must be equally long to line up. At
        // 40 characters a row starts at 41 - 20 = 21; without its trailing blank the fourth row
        // would have 39 and start at 22.
        gotoXY(41 - static_cast<int>(line.size()) / 2, row + 1);
        writeText(line);
    }
    setAttribute(remembered);
    waitEnter();
}

} // namespace velkor
