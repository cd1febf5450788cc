// The host names that do not fit 8.3 kept as the entries' long names, never as descriptions,
// and shown through the code page where a long name has to be CP437 text.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "archives/archive_builders.h"
#include "base/text.h"
#include "catalog/long_name_store.h"
#include "update/long_names.h"
#include "update/update_test_support.h"

namespace velkor {

namespace {

// Joins the lines of a chain with "|", with none after the last line. A null chain gives an empty
// string, so no description shows as nothing after the "=" in the entries of named().
std::string descriptionText(const DescLine* d) {
    std::string text;
    for (; d; d = d->next)
        text += std::string(d->text.view()) + (d->next ? "|" : "");
    return text;
}

} // namespace

TEST(LongNameDescriptionTest, Utf8ThroughTheCodePageInLinesOf40CutTo255) {
    struct Case {
        std::string utf8;
        std::string lines; // "|" between lines
    };
    const std::string forty(40, 'a');
    // A valid character that CP437 lacks gives one "?" however many bytes it has: three for the
    // snowman, four for the emoji. Broken UTF-8 gives one "?" for each bad byte: the cut-off E2 82
    // at the end becomes two, while the "(" after the lone C3 survives. The literal with two
    // question marks before "(" is split because together they would form a trigraph. Of 300
    // letters 255 stay, as six lines of 40 and one of 15. The last case counts characters, not
    // bytes: 130 letters and the two-byte character make 131, so 11 are left for the fourth line.
    const std::vector<Case> cases = {
        {"My Document.txt", "My Document.txt"},
        {"Caf\xC3\xA9 \xC3\xBC \xE2\x98\x83 \xF0\x9F\x98\x80.txt", "Caf\x82 \x81 ? ?.txt"},
        {"bad\xFF\xC3(end\xE2\x82", "bad?"
                                    "?(end??"},
        {"tab\there", "tab here"},
        {forty + "b", forty + "|b"},
        {std::string(300, 'z'), std::string(40, 'z') + "|" + std::string(40, 'z') + "|" +
                                    std::string(40, 'z') + "|" + std::string(40, 'z') + "|" +
                                    std::string(40, 'z') + "|" + std::string(40, 'z') + "|" +
                                    std::string(15, 'z')},
        {std::string(130, 'e') + "\xC3\xA9", std::string(40, 'e') + "|" + std::string(40, 'e') +
                                                 "|" + std::string(40, 'e') + "|eeeeeeeeee\x82"},
    };
    for (const Case& c : cases) {
        DescLine* d = longNameDescription(c.utf8);
        EXPECT_EQ(descriptionText(d), c.lines) << c.utf8;
        freeDescription(d);
    }
}

// "NAME~long name=description" for each file of the subdirectory.
std::vector<std::string> named(const SubdirRec* s) {
    std::vector<std::string> out;
    // A null subdirectory gives an empty list, so a directory that was not found fails the
    // caller's comparison and does not crash it.
    for (const FileRec* f = s ? s->firstFile : nullptr; f; f = f->next)
        out.push_back(std::string(trimmedRight(f->name.view())) + "~" + std::string(longName(*f)) +
                      "=" + descriptionText(f->description));
    return out;
}

TEST_F(UpdateTest, ALongNameIsKeptAsTheEntrysOwnAndTheDescriptionStaysTheUsers) {
    // With this option the comment inside the zip becomes the description of its entry, which lets
    // the test tell a description that was read from one made out of the long name.
    options.readArchiveDescriptions = true;
    tree.file("My Document.txt", 3);
    tree.file("readme.txt", 1);        // a valid 8.3 name: nothing to keep
    tree.file("Makefile", 1);          // the same name in capitals
    tree.file("bad\xFF.txt", 1);       // bytes that are no UTF-8, kept as they are
    tree.file("Photos 2019/x.txt", 1); // a directory
    std::ofstream(tree.path("Commented archive.zip"), std::ios::binary)
        << zipArchive({ZipEntry("IN.TXT", "x")}, "The archive's own comment");
    run();
    VolumeRec* v = volume("WORK");
    ASSERT_TRUE(v);
    std::vector<std::string> root = named(subdir(v, "\\"));
    // Looks for a part of an entry, so the test need not know the 8.3 name made for a long one.
    // The separators give the part its meaning: "~My Document.txt=" is the whole long name, and
    // "=My Document" would be a description that begins with it.
    auto has = [&](const std::string& text) {
        for (const std::string& entry : root)
            if (entry.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("~My Document.txt=")) << ::testing::PrintToString(root);
    EXPECT_TRUE(has("~bad\xFF.txt=")) << ::testing::PrintToString(root);
    EXPECT_FALSE(has("=My Document")) << "a long name is no description";
    EXPECT_TRUE(has("README.TXT~=")) << ::testing::PrintToString(root);
    EXPECT_TRUE(has("MAKEFILE~=")) << ::testing::PrintToString(root);
    EXPECT_TRUE(has("~Commented archive.zip=The archive's own comment"))
        << "a description read stays";
    SubdirRec* photos = nullptr;
    for (SubdirRec* s = v->firstSubdir; s; s = s->next)
        if (longName(*s) == "Photos 2019")
            photos = s;
    ASSERT_TRUE(photos) << "the directory has no long name";
    EXPECT_EQ(photos->description, nullptr);
    EXPECT_EQ(named(photos), (std::vector<std::string>{"X.TXT~="}));
    // The first subdirectory is the root, which has no host name of its own to keep.
    EXPECT_EQ(longName(*v->firstSubdir), "");

    // The user describes one file; a description an earlier version filled in from the long
    // name stays as it is; the files change and a new one comes.
    FileRec* document = nullptr;
    // Both pointers are used again after the second run, so the test also requires that the update
    // changes the stored records in place and does not put new ones in their stead.
    FileRec* bad = nullptr;
    for (FileRec* f = v->firstSubdir->firstFile; f; f = f->next) {
        if (longName(*f) == "My Document.txt")
            document = f;
        if (longName(*f) == "bad\xFF.txt")
            bad = f;
    }
    ASSERT_TRUE(document && bad);
    document->description = newDescLine();
    document->description->text = "Written by the user";
    // This is the text made from the long name itself: the byte FF is no UTF-8 and becomes "?",
    // which gives "bad?.txt". The second run must not take it out, even though it says no more
    // than the long name does.
    bad->description = longNameDescription("bad\xFF.txt");
    // The sizes go from 3 to 30 and from 1 to 10, so the second run meets both files as changed,
    // the case in which a stored description could get lost.
    tree.file("My Document.txt", 30);
    tree.file("bad\xFF.txt", 10);
    tree.file("Another long name.txt", 1);
    rules.clear();
    run();
    root = named(subdir(volume("WORK"), "\\"));
    EXPECT_EQ(descriptionText(document->description), "Written by the user");
    EXPECT_EQ(descriptionText(bad->description), "bad?.txt");
    EXPECT_EQ(bad->size, 10);
    EXPECT_TRUE(has("~Another long name.txt=")) << ::testing::PrintToString(root);
    EXPECT_FALSE(has("=Another")) << ::testing::PrintToString(root);
}

TEST_F(UpdateTest, TheQuestionNamesTheLongPathWhereItFits) {
    tree.file("Photos 2023/Summer holiday/a.jpg", 1);
    // With this name the long path has 54 characters, against 28 for the one with "Summer
    // holiday". The limit the question sets lies somewhere between the two, and the test does not
    // pin it down further.
    tree.file("Photos 2023/" + std::string(40, 'x') + "/b.jpg", 1);
    run();
    std::vector<std::string> questions;
    for (const std::string& q : asked)
        if (q.find("include sub-directory ") != std::string::npos)
            questions.push_back(q);
    auto askedFor = [&](const std::string& path) {
        // The "?" straight after the path makes the match exact. Without it the question about
        // "\Photos 2023\Summer holiday\" would also pass for one about "\Photos 2023\".
        return std::any_of(questions.begin(), questions.end(), [&](const std::string& q) {
            return q.find("include sub-directory " + path + "?") != std::string::npos;
        });
    };
    EXPECT_TRUE(askedFor("\\Photos 2023\\")) << ::testing::PrintToString(questions);
    EXPECT_TRUE(askedFor("\\Photos 2023\\Summer holiday\\")) << ::testing::PrintToString(questions);
    // Too long for the row: the catalogue's path.
    bool shortForm = std::any_of(questions.begin(), questions.end(), [](const std::string& q) {
        // Just the first four letters of each part are compared, since the ending of a shortened
        // name is not what this test is about.
        return q.find("include sub-directory \\PHOT") != std::string::npos &&
               q.find("\\XXXX") != std::string::npos;
    });
    EXPECT_TRUE(shortForm) << ::testing::PrintToString(questions);
}

} // namespace velkor
