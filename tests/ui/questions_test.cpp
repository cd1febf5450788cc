// Yes/no questions, pauses and warnings with a pause.
#include "base/keys.h"
#include "base/options.h"
#include "support/program_test.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/questions.h"

namespace velkor {

// Queues keys in the simulated terminal before calling a question or a pause, because these read
// keys until one answers, and then checks the result, the keys left over or the screen. What a
// pause shows while it waits is gone on return, so some tests look at it through beforeKey, a hook
// that runs while the message is still on the screen. Those hooks refer to local variables and are
// taken off before the variables go out of scope.
class QuestionsTest : public ProgramTest {};

TEST_F(QuestionsTest, OnlyYOrNAnswer) {
    term().type("x\x1b\rq");
    term().key(0);
    term().key(KeyUp);
    term().type("y");
    EXPECT_TRUE(askYesNo());
    // An empty queue shows that the keys that are no answer were read and dropped, not left for
    // the next question.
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
    // The question mark and the blank after it count too: 35 characters start at column 40 - 17 =
    // 23, which is index 22, and the block follows at column 58.
    EXPECT_EQ(at, static_cast<std::size_t>(40 - text.size() / 2 - 1));
    int blockColumn = static_cast<int>(at + text.size()) + 1;
    EXPECT_EQ(screenCharAt(blockColumn, 13), FullBlock);
    EXPECT_EQ(screenAttrAt(blockColumn, 13), (color(Highlight) + 128) % 256);
}

TEST_F(QuestionsTest, WaitEnterIgnoresEscAndOtherKeys) {
    // Split into two literals because a hexadecimal escape takes in every hex digit after it, so
    // the a would become part of the character code.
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

TEST_F(QuestionsTest, TheBlockTogglesTheBlinkOfHighlightAndTheAttributeComesBack) {
    // Adding 128 modulo 256 flips only the top bit: 0x1E becomes 0x9E, and 0x9E becomes 0x1E again
    // because the carry is dropped.
    struct Case {
        std::uint8_t highlight, block;
    } cases[] = {{0x09, 0x89}, {0x1E, 0x9E}, {0x9E, 0x1E}, {0x8F, 0x0F}};
    for (const Case& c : cases) {
        options.colorTable[Highlight] = c.highlight;
        drawScreenFrame();
        setAttribute(0x4F);
        showQuestion(3, "Is this correct");
        // "Is this correct? " has 17 characters: columns 32 to 48, the block at 49.
        EXPECT_EQ(screenText(4, 32, 48), "Is this correct? ");
        EXPECT_EQ(screenAttrAt(40, 4), 0x4F);
        EXPECT_EQ(screenCharAt(49, 4), FullBlock);
        EXPECT_EQ(screenAttrAt(49, 4), c.block) << int(c.highlight);
        EXPECT_EQ(textAttribute(), 0x4F);
    }
}

TEST_F(QuestionsTest, PausesShowTheirStatusInHighlightAndLeaveNormalText) {
    struct Case {
        bool escToo;
        const char* status;
    } cases[] = {{false, "Press [ENTER] to continue"},
                 {true, "Press [ENTER] to continue - [ESC] to quit"}};
    for (const Case& c : cases) {
        drawScreenFrame();
        setAttribute(0x4F);
        term().key(KeyEnter);
        std::string during;
        std::uint8_t attr = 0;
        term().beforeKey = [&](int) {
            during = screenRow(25);
            attr = screenAttrAt(static_cast<int>(during.find(c.status)) + 1, 25);
        };
        if (c.escToo)
            EXPECT_FALSE(waitEnterOrEsc());
        else
            waitEnter();
        term().beforeKey = nullptr;
        EXPECT_NE(during.find(c.status), std::string::npos) << c.status;
        EXPECT_EQ(attr, color(Highlight)) << c.status;
        // Unlike showStatus, the pauses do not bring back the 0x4F set before the call.
        EXPECT_EQ(textAttribute(), color(NormalText)) << c.status;
        EXPECT_EQ(screenRow(25).find("Press"), std::string::npos) << c.status;
    }
}

TEST_F(QuestionsTest, EveryKeyOfAQuestionSoundsThePrompt) {
    term().type("x1");
    term().extended(KeyUp);
    term().type("y");
    EXPECT_TRUE(askYesNo());
    int prompts = 0;
    // Frequency and length must both match, so that other tones are not counted. The keys x, 1,
    // KeyUp and y are four presses, yet five prompts are expected.
    for (const ToneRecord& t : sound().tones)
        prompts += t.hz == options.promptFrequency && t.ms == options.promptLength;
    EXPECT_EQ(prompts, 5);
}

} // namespace velkor
