// An extended key is one key: where letters are read, its second code is never a letter.
#include <vector>

#include "base/keys.h"
#include "support/program_test.h"
#include "ui/menus.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// The extended keys whose second codes are letters or look like typed characters.
const std::vector<int> lettersInDisguise = {
    KeyIns, KeyDel, KeyF1,   KeyF2, KeyF3,   KeyF4,   KeyF5,    KeyF6,  KeyF7,   KeyF8,
    KeyF9,  KeyF10, KeyHome, KeyUp, KeyPgUp, KeyLeft, KeyRight, KeyEnd, KeyDown, KeyPgDn,
    22, // Alt+U
    49, // Alt+N
};

} // namespace

class ExtendedKeysTest : public ProgramTest {};

TEST_F(ExtendedKeysTest, YesNoQuestionsWaitForYOrN) {
    for (int code : lettersInDisguise) {
        term().extended(code);
        term().type("n");
        EXPECT_FALSE(askYesNo()) << code;
        EXPECT_TRUE(term().keys.empty()) << code;
        term().extended(code);
        term().type("y");
        EXPECT_TRUE(askYesNo()) << code;
    }
}

TEST_F(ExtendedKeysTest, PausesWaitForEnter) {
    for (int code : lettersInDisguise) {
        term().extended(code);
        term().key(KeyEnter);
        waitEnter();
        EXPECT_TRUE(term().keys.empty()) << code;
        term().extended(code);
        term().key(KeyEsc);
        EXPECT_TRUE(waitEnterOrEsc()) << code;
    }
}

TEST_F(ExtendedKeysTest, MenusChooseNoEntryByTheSecondCode) {
    for (int code : lettersInDisguise) {
        term().extended(code);
        term().key(KeyEsc);
        EXPECT_EQ(runMenu(mainMenu), KeyEsc) << code;
        EXPECT_TRUE(term().keys.empty()) << code;
        term().extended(code);
        term().type("u");
        EXPECT_EQ(runMenu(mainMenu), 'U') << code;
    }
}

} // namespace velkor
