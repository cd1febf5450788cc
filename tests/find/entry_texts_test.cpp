// The texts names are matched as: trailing blanks dropped, "." appended without an extension.
#include <gtest/gtest.h>

#include <string>

#include "find/entry_texts.h"

namespace velkor {

namespace {

TEST(EntryTexts, FileNamesAsTheNameCriterionMatchesThem) {
    struct Case {
        const char* stored; // padded to 12 unless unpadded
        bool unpadded;
        const char* text;
    } cases[] = {
        {"README", false, "README."},
        {"README.TXT", false, "README.TXT"},
        {"ABCDEFGH.TXT", false, "ABCDEFGH.TXT"}, // all twelve characters
        {"ABCDEFGHIJKL", false, "ABCDEFGHIJKL."},
        {"A B", false, "A B."},    // a blank inside stays
        {"A.B C", false, "A.B C"}, // a dot before it counts
        {"LONGNAME.", false, "LONGNAME."},
        {"        .TXT", false, "        .TXT"},
        {"", false, "."},
        {"X.Y", true, "X.Y"}, // not padded: the plain measure
        {"XY  ", true, "XY."},
        {"", true, "."},
        {"\xE9T\xC9", false, "\xE9T\xC9."},
    };
    EntryText text;
    for (const Case& c : cases) {
        FileRec file;
        file.name = c.unpadded ? ShortString<12>(c.stored) : padded<12>(c.stored);
        EXPECT_EQ(std::string(fileNameText(file, text)), c.text) << "\"" << c.stored << "\"";
    }
}

TEST(EntryTexts, PathsJoinHeadAndTail) {
    SubdirRec subdir;
    subdir.pathHead = "\\PROJECTS\\ALPHA\\VERSION";
    PathTail tail;
    tail.text = "1\\";
    subdir.pathTail = &tail;
    EntryText text;
    EXPECT_EQ(pathText(subdir, text), "\\PROJECTS\\ALPHA\\VERSION1\\");
    subdir.pathTail = nullptr;
    EXPECT_EQ(pathText(subdir, text), "\\PROJECTS\\ALPHA\\VERSION");
}

} // namespace

} // namespace velkor
