// Yes/no questions, pauses and warnings with a pause.
#include "shell/options.h"
#include "support/program_test.h"
#include "ui/colors.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/questions.h"

class QuestionsTest : public ProgramTest {};

TEST_F(QuestionsTest, OnlyYOrNAnswer) {
    term().type("x\x1b\rq");
    term().key(0);
    term().key(KeyUp);
    term().type("y");
    EXPECT_TRUE(askYesNo());
    EXPECT_TRUE(term().keys.empty());
    term().type("an");
    EXPECT_FALSE(askYesNo());
}

TEST_F(QuestionsTest, QuestionOnMiddleRowWithABlinkingBlock) {
    term().type("N");
    EXPECT_FALSE(askDoYou("really want to quit VELKOR"));
    std::string text = "Do you really want to quit VELKOR? ";
    std::string row = windowRow(12);
    std::size_t at = row.find(text);
    ASSERT_NE(at, std::string::npos) << row;
    EXPECT_EQ(at, static_cast<std::size_t>(40 - text.size() / 2 - 1));
    int blockColumn = static_cast<int>(at + text.size()) + 1;
    EXPECT_EQ(screenCharAt(blockColumn, 13), FullBlock);
    EXPECT_EQ(screenAttrAt(blockColumn, 13), (color(Highlight) + 128) % 256);
}

TEST_F(QuestionsTest, WaitEnterIgnoresEscAndOtherKeys) {
    term().type("\x1b"
                "a\r");
    waitEnter();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(textAttribute(), color(NormalText));
    EXPECT_EQ(screenCharAt(30, 25), DoubleHorizontal); // status cleared
}

TEST_F(QuestionsTest, WaitEnterOrEscTellsWhichKey) {
    term().type("a\x1b");
    EXPECT_TRUE(waitEnterOrEsc());
    term().type("b\r");
    EXPECT_FALSE(waitEnterOrEsc());
}

TEST_F(QuestionsTest, WarnAndAskEscRemovesItsWarning) {
    for (int key : {KeyEnter, KeyEsc}) {
        drawScreenFrame();
        term().key(key);
        std::string during;
        term().beforeKey = [&](int) { during = windowRow(2); };
        EXPECT_EQ(warnAndAskEsc("Drive not ready"), key == KeyEsc);
        term().beforeKey = nullptr;
        EXPECT_NE(during.find("Drive not ready"), std::string::npos);
        EXPECT_EQ(windowRow(2), std::string(80, ' '));
    }
}

TEST_F(QuestionsTest, FileNamePrompt) {
    askFileNameFor("saving");
    EXPECT_NE(windowRow(12).find("Drive, path and complete filename for saving?"),
              std::string::npos);
}
