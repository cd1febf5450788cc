// The sound dialogue: the factor 1.2 with its limits, Home, End, and the tone of each change.
#include <vector>

#include "base/keys.h"
#include "options/options_test.h"
#include "options/sound_options.h"

namespace velkor {

namespace {

// One run of the dialogue: where the prompt sound starts, the keys for each of the two sounds, and
// the four values wanted afterwards. The error sound has no start values here because the loop
// sets it to 500 Hz and 200 ms each time.
struct SoundCase {
    const char* what;
    int promptFrequency, promptLength;
    std::vector<ScriptKey> promptKeys, errorKeys;
    int wantPromptFrequency, wantPromptLength, wantErrorFrequency, wantErrorLength;
};

} // namespace

class SoundOptionsTest : public OptionsTest {};

TEST_F(SoundOptionsTest, ArrowsHomeAndEndChangeOnlyTheirSound) {
    // A step goes one beyond the factor, with the fraction cut off: 200 * 1.2 = 240 gives 241 and
    // 5 * 1.2 = 6 gives 7, while 200 / 1.2 = 166.7 gives 165 and 7 / 1.2 = 5.8 gives 4. Without
    // the extra one, 1 ms could not grow, as 1.2 is cut back to 1. Values stay within 15 to 5000
    // Hz and 1 to 200 ms.
    const SoundCase cases[] = {
        {"Up from 200 Hz", 200, 5, {Ext{KeyUp}, KeyEnter}, {KeyEnter}, 241, 5, 500, 200},
        {"Right from 5 ms", 200, 5, {Ext{KeyRight}, KeyEnter}, {KeyEnter}, 200, 7, 500, 200},
        {"Down from 200 Hz", 200, 5, {Ext{KeyDown}, KeyEnter}, {KeyEnter}, 165, 5, 500, 200},
        {"Left from 7 ms", 200, 7, {Ext{KeyLeft}, KeyEnter}, {KeyEnter}, 200, 4, 500, 200},
        {"Left at 1 ms", 200, 1, {Ext{KeyLeft}, KeyEnter}, {KeyEnter}, 200, 1, 500, 200},
        {"Down at 15 Hz", 15, 5, {Ext{KeyDown}, KeyEnter}, {KeyEnter}, 15, 5, 500, 200},
        {"Up at 5000 Hz", 5000, 5, {Ext{KeyUp}, KeyEnter}, {KeyEnter}, 5000, 5, 500, 200},
        {"Right at 200 ms", 200, 200, {Ext{KeyRight}, KeyEnter}, {KeyEnter}, 200, 200, 500, 200},
        {"End in the error sound", 300, 9, {KeyEnter}, {Ext{KeyEnd}}, 300, 9, 0, 0},
        {"Home after changes",
         300,
         9,
         {Ext{KeyUp}, Ext{KeyUp}, Ext{KeyLeft}, Ext{KeyHome}},
         {KeyEnter},
         200,
         5,
         500,
         200},
        {"Home in the error sound",
         200,
         5,
         {KeyEnter},
         {Ext{KeyDown}, Ext{KeyHome}},
         200,
         5,
         500,
         200},
        {"other keys change nothing",
         200,
         5,
         {'x', Ext{KeyF9}, KeyEsc, KeyEnter},
         {KeyEnter},
         200,
         5,
         500,
         200},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        options.promptFrequency = static_cast<std::int16_t>(c.promptFrequency);
        options.promptLength = static_cast<std::int16_t>(c.promptLength);
        options.errorFrequency = 500;
        options.errorLength = 200;
        // A single call of chooseSounds() reads the prompt keys and then the error keys. Home and
        // End finish a sound by themselves, so their lists have no Enter after them; Esc does not
        // finish one.
        script(c.promptKeys);
        script(c.errorKeys);
        chooseSounds();
        EXPECT_TRUE(term().keys.empty());
        EXPECT_EQ(options.promptFrequency, c.wantPromptFrequency);
        EXPECT_EQ(options.promptLength, c.wantPromptLength);
        EXPECT_EQ(options.errorFrequency, c.wantErrorFrequency);
        EXPECT_EQ(options.errorLength, c.wantErrorLength);
        term().keys.clear();
    }
}

TEST_F(SoundOptionsTest, EachChangeIsShownAndPlayedWithoutThePromptSound) {
    // Six key codes in all, since an extended key is a 0 and a second code.
    script({Ext{KeyUp}, Ext{KeyRight}, KeyEnter, KeyEnter});
    chooseSounds();
    // One tone before each key: 200/5, 241/5, 241/7 for the prompt, 500/200 for the error.
    std::vector<std::pair<int, int>> played;
    // Tones are compared in the order they were played, so an extra prompt sound anywhere in the
    // dialogue would break the match.
    for (const ToneRecord& t : sound().tones)
        played.push_back({t.hz, t.ms});
    std::vector<std::pair<int, int>> expected = {{200, 5}, {241, 5}, {241, 7}, {500, 200}};
    EXPECT_EQ(played, expected);
    // The checks below index up to screen 5, so the test must stop here if there are fewer.
    // Screens 0 and 1 belong to Up, 2 and 3 to Right, 4 and 5 to the two Enters.
    ASSERT_EQ(screens.size(), 6u); // two keys per extended key
    // Screen rows count from 1 and each ends in a line feed, so row n starts after n - 1 of them.
    auto row = [&](std::size_t key, int screenRowNumber) {
        std::size_t start = 0;
        for (int r = 1; r < screenRowNumber; ++r)
            start = screens[key].find('\n', start) + 1;
        return screens[key].substr(start, screens[key].find('\n', start) - start);
    };
    // middleRow 12: the title on working-window row 12 (screen row 13), the keys on 14,
    // the values from column 27 of working-window row 16.
    EXPECT_NE(row(0, 13).find("Use arrow keys () to choose key stroke prompt sound."),
              std::string::npos);
    EXPECT_NE(row(0, 15).find("[HOME] for default - [END] for no sound - [ENTER] to accept"),
              std::string::npos);
    // Offset 26 is column 27, and the 24 characters include the blank after the length.
    EXPECT_EQ(row(0, 17).substr(26, 24), "Frequency=200  Length=5 ");
    EXPECT_EQ(row(2, 17).substr(26, 24), "Frequency=241  Length=5 ");
    EXPECT_EQ(row(4, 17).substr(26, 24), "Frequency=241  Length=7 ");
    EXPECT_NE(row(5, 13).find("Use arrow keys () to choose ERROR message sound."),
              std::string::npos);
    // Two more digits in the length make this 26 characters.
    EXPECT_EQ(row(5, 17).substr(26, 26), "Frequency=500  Length=200 ");
}

} // namespace velkor
