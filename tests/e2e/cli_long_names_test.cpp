// Files known by their long names through the real binary: descriptions stay on the file
// they were written for when the short names shift, and catalogues saved before long names
// were kept take them on without a mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "catalog/long_name_store.h"
#include "e2e/cli_support.h"
#include "support/catalog_builder.h"
#include "support/option_file_writer.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Runs the real binary on a folder tree, then reads the catalogue file it saved into this process,
// so that a test can inspect or edit the records and write them back for the next run. The usual
// path is update, readBack(), edit, writeBack(), change the tree, update again, readBack() and
// compare. readBack() empties the catalogue in memory first, so record pointers taken earlier must
// be looked up again, while names copied into strings stay usable. A derived fixture adds names
// outside ASCII and a chosen locale.
class CliLongNamesTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        std::ofstream(work.path("VELK.DRV")) << "C: " << work.path("tree") << " = Work\n";
        work.dir("tree");
    }
    CliOutcome run(const std::string& arguments) { return runCli(work.root(), arguments); }
    bool readBack() { return readCatalogBack(work.path("VELK.CAT")); }
    bool writeBack() { return writeCatalogBack(work.path("VELK.CAT")); }
    static SubdirRec* root() { return catalog.volumeTable[1]->firstSubdir; }
    // "NAME size description|keywords" of each file of the root, by long name.
    static std::map<std::string, std::string> byLongName() {
        // Each text starts with the short name padded to 12 characters, then the size, so a test
        // can swap the name in place. Two files with one long name would leave a single entry.
        std::map<std::string, std::string> out;
        for (const FileRec* f = root()->firstFile; f; f = f->next) {
            std::string text = f->name.str() + " " + std::to_string(f->size) + " ";
            for (const DescLine* d = f->description; d; d = d->next)
                text += d->text.str();
            for (const KeywordRec* k = f->keywords; k; k = k->next)
                text += "|" + k->text.str();
            out[std::string(longName(*f))] = text;
        }
        return out;
    }
    static FileRec* withLongName(const std::string& name) {
        for (FileRec* f = root()->firstFile; f; f = f->next)
            if (longName(*f) == name)
                return f;
        return nullptr;
    }
    TempTree work;
};

std::string photo(int n) {
    char name[40];
    std::snprintf(name, sizeof name, "IMG_20230801_%06d.jpg", 100000 + n);
    return name;
}

TEST_F(CliLongNamesTest, TheDescriptionStaysOnItsPhotoWhenItsPartnerIsDeleted) {
    // Size and time differ from photo to photo, 1001 bytes for the first and 1060 for the last, so
    // a record that took over another photo's data would show in the comparison.
    for (int n = 1; n <= 60; ++n)
        work.file("tree/" + photo(n), static_cast<std::size_t>(1000 + n), 1690884000 + n);
    ASSERT_EQ(run("--update C:").code, 0);
    ASSERT_TRUE(readBack());
    // A pair whose short names collide: the second of them described, the first deleted.
    FileRec* second = nullptr;
    FileRec* first = nullptr;
    for (FileRec* f = root()->firstFile; f && !second; f = f->next)
        if (trimmedRight(f->name.view()).ends_with("~2.JPG"))
            second = f;
    ASSERT_NE(second, nullptr) << "no two photos share a short name";
    std::string partnerName = second->name.str();
    partnerName.replace(partnerName.find("~2"), 2, "~1");
    for (FileRec* f = root()->firstFile; f; f = f->next)
        if (f->name.str() == partnerName)
            first = f;
    ASSERT_NE(first, nullptr);
    // Copied into strings because the next readBack() drops the records both pointers lead to.
    const std::string described(longName(*second));
    const std::string deleted(longName(*first));
    second->description = descriptionChain({"Sunset on the beach"});
    second->keywords = keywordChain({"HOLIDAY"});
    ASSERT_TRUE(writeBack());
    ASSERT_TRUE(readBack());
    // Taken after a save and a read, not from the edited records, so both maps hold texts in the
    // form the file gives back.
    std::map<std::string, std::string> before = byLongName();

    work.remove("tree/" + deleted);
    CliOutcome update = run("--update C:");
    ASSERT_EQ(update.code, 0) << update.err;
    // 60 photos less one leaves 59. The survivor of the pair counts as the one modified, since it
    // takes over the short name of the deleted one.
    EXPECT_EQ(update.out, "1 volume, 1 subdirectory, 59 files, 0 members; 0 added, 1 modified, "
                          "1 deleted\n");

    ASSERT_TRUE(readBack());
    FileRec* kept = withLongName(described);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name.str(), partnerName) << "renamed to the short name it has now";
    EXPECT_EQ(withLongName(deleted), nullptr);
    std::map<std::string, std::string> after = byLongName();
    before.erase(deleted);
    // The first 12 characters are the padded short name, so ~2 becomes ~1 while the size,
    // description and keywords stay as expected.
    before[described].replace(0, 12, partnerName);
    EXPECT_EQ(after, before) << "nothing else changed";
    // Both maps come from saved files, so a text lost by writeBack() would be missing from both
    // and still compare equal; these two checks rule that out.
    EXPECT_NE(after[described].find("Sunset on the beach"), std::string::npos);
    EXPECT_NE(after[described].find("|HOLIDAY"), std::string::npos);
}

TEST_F(CliLongNamesTest, TwentyThousandSimilarNamesKeepTheirDescriptionsWhenEveryTenthGoes) {
    const int count = 20000;
    auto name = [](int n) {
        char s[20];
        std::snprintf(s, sizeof s, "file_%05d", n);
        return std::string(s);
    };
    // Sizes cycle through 0 to 6 and the time is the same throughout, so some 2857 files share
    // each size and only the long name tells them apart.
    for (int n = 0; n < count; ++n)
        work.file("tree/" + name(n), static_cast<std::size_t>(n % 7), 1690884000);
    ASSERT_EQ(run("--update C:").code, 0);
    ASSERT_TRUE(readBack());
    for (FileRec* f = root()->firstFile; f; f = f->next)
        f->description = descriptionChain({"about " + std::string(longName(*f))});
    ASSERT_TRUE(writeBack());

    for (int n = 0; n < count; n += 10)
        work.remove("tree/" + name(n));
    CliOutcome update = run("--update C:");
    ASSERT_EQ(update.code, 0) << update.err;
    EXPECT_TRUE(update.out.find("18000 files") != std::string::npos) << update.out;
    EXPECT_TRUE(update.out.find("0 added") != std::string::npos) << update.out;
    // The space in front keeps a larger number with the same ending, such as 12000, from matching.
    EXPECT_TRUE(update.out.ends_with(" 2000 deleted\n")) << update.out;

    ASSERT_TRUE(readBack());
    int files = 0;
    for (const FileRec* f = root()->firstFile; f; f = f->next, ++files) {
        ASSERT_NE(f->description, nullptr) << f->name.str();
        ASSERT_EQ(trimmedRight(f->description->text.view()), "about " + std::string(longName(*f)))
            << f->name.str();
    }
    EXPECT_EQ(files, count - count / 10);
}

TEST_F(CliLongNamesTest, ACatalogueSavedBeforeLongNamesTakesThemWithoutAnyMark) {
    work.file("tree/My Document.txt", 3, 1690884000);
    work.file("tree/readme.txt", 4, 1690884000);
    work.file("tree/Photos 2019/Beach at dawn.jpg", 5, 1690884000);
    ASSERT_EQ(run("--update C:").code, 0);
    ASSERT_TRUE(readBack());
    // What an earlier version saved: the same records without a long name, and the space
    // of the host's disk held to the 32-bit fields.
    VolumeRec& volume = *catalog.volumeTable[1];
    setVolumeSpace(volume, volume.usedBytes, volume.freeBytes);
    volume.diskIdentity = "";
    for (SubdirRec* s = root(); s; s = s->next) {
        setLongName(*s, "");
        for (FileRec* f = s->firstFile; f; f = f->next)
            setLongName(*f, "");
    }
    ASSERT_TRUE(writeBack());
    // The .txt names hold a lower-case x while short names are stored in upper case, so finding
    // none shows that those long names really are gone from the file.
    ASSERT_EQ(fileBytes(work.path("VELK.CAT")).find('x'), std::string::npos);

    CliOutcome update = run("--update C:");
    ASSERT_EQ(update.code, 0) << update.err;
    EXPECT_EQ(update.out, "1 volume, 2 subdirectories, 3 files, 0 members; 0 added, 0 modified, "
                          "0 deleted\n");
    ASSERT_TRUE(readBack());
    EXPECT_NE(withLongName("My Document.txt"), nullptr);
    SubdirRec* photos = root()->next;
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(longName(*photos), "Photos 2019");
    ASSERT_NE(photos->firstFile, nullptr);
    EXPECT_EQ(longName(*photos->firstFile), "Beach at dawn.jpg");
    EXPECT_EQ(photos->firstFile->description, nullptr);
}

// The find cases pick names by index, so new ones belong at the end, and they change the file
// count of 6 in the expected summary. A hex escape swallows every hex digit after it, so a letter
// from a to f right behind one needs a split literal.
const std::vector<std::string> ForeignNames = {
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83"
    "\xAB.txt",                                             // 日本語のファイル.txt
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.doc", // Привет.doc
    "\xF0\x9F\x93\xB7 photo.jpg",                           // 📷 photo.jpg
    "bad\xFF\xFE name.txt",                                 // no UTF-8
    "caf\xC3\xA9 au lait.txt",                              // café au lait.txt
};
const std::string ForeignFolder = "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE 2023"; // Фото 2023

// Adds five foreign names to the root and one file in a foreign folder, which makes 6 files in 2
// subdirectories. The base SetUp() has to run first, since it makes the tree and its drive map.
class CliForeignNamesTest : public CliLongNamesTest {
  protected:
    void SetUp() override {
        CliLongNamesTest::SetUp();
        TestOptionFile values;
        // The volume's time and the host disk's free space (now listed in full) change
        // between two updates.
        values.volumeLineFormat = "V";
        values.subdirLineFormat = "S N";
        values.fileLineFormat = "F N";
        ASSERT_TRUE(writeTestOptionFile(work.path("VELK.OPT"), values));
        for (const std::string& name : ForeignNames)
            work.file("tree/" + name, 10, 1690884000);
        work.file("tree/" + ForeignFolder + "/sunset.jpg", 20, 1690884000);
    }
    // The assignments stand directly before the binary in the shell command, so they hold for that
    // process and leave the test's own locale alone.
    CliOutcome inLocale(const std::string& locale, const std::string& arguments) {
        return runCli(work.root(), arguments, "LC_ALL=" + locale + " LANG=" + locale);
    }
};

TEST_F(CliForeignNamesTest, NamesInAnyScriptRoundTripByteForByte) {
    ASSERT_EQ(inLocale("C.UTF-8", "--update C:").code, 0);
    ASSERT_TRUE(readBack());
    for (const std::string& name : ForeignNames)
        EXPECT_NE(withLongName(name), nullptr) << name;
    ASSERT_NE(root()->next, nullptr);
    EXPECT_EQ(longName(*root()->next), ForeignFolder);

    CliOutcome listed = inLocale("C.UTF-8", "--list");
    ASSERT_EQ(listed.code, 0) << listed.err;
    for (const std::string& name : ForeignNames)
        EXPECT_NE(listed.out.find(" " + name + "\r\n"), std::string::npos) << name;
    EXPECT_NE(listed.out.find(" " + ForeignFolder + "\r\n"), std::string::npos);

    // Saved and read again by this process, the file lists the same.
    ASSERT_TRUE(writeBack());
    ASSERT_TRUE(readBack());
    ASSERT_TRUE(writeBack());
    EXPECT_EQ(inLocale("C.UTF-8", "--list").out, listed.out);
    // An update with nothing changed changes nothing.
    ASSERT_EQ(inLocale("C.UTF-8", "--update C:").out,
              "1 volume, 2 subdirectories, 6 files, 0 members; 0 added, 0 modified, 0 deleted\n");
    EXPECT_EQ(inLocale("C.UTF-8", "--list").out, listed.out);

    // Without a UTF-8 locale the same listing in CP437.
    CliOutcome plain = inLocale("C", "--list");
    // The two UTF-8 bytes of é become the single CP437 byte 82 hex. The camera has no CP437
    // character, and its four bytes give one question mark, not four.
    EXPECT_NE(plain.out.find(" caf\x82 au lait.txt\r\n"), std::string::npos);
    EXPECT_NE(plain.out.find(" ? photo.jpg\r\n"), std::string::npos);
}

TEST_F(CliForeignNamesTest, FindWithAUtf8PatternFindsThem) {
    ASSERT_EQ(inLocale("C.UTF-8", "--update C:").code, 0);
    // Single quotes keep the shell from expanding * and ?. The upper-case É has to find é, and the
    // lower-case Cyrillic word the capitalised one, so case is ignored beyond ASCII. In the
    // pattern with question marks, three stand before の and four after it, one for each character
    // of three bytes.
    const struct {
        std::string pattern;
        std::string found; // the long name of the one file found
    } cases[] = {
        {"'*caf\xC3\xA9*'", ForeignNames[4]},
        {"'*CAF\xC3\x89*'", ForeignNames[4]},                                      // É
        {"'\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.*'", ForeignNames[1]}, // привет
        {"'*\xF0\x9F\x93\xB7*'", ForeignNames[2]},
        {"'???\xE3\x81\xAE????.txt'", ForeignNames[0]}, // ???の????: characters, not bytes
        {"'bad\xFF\xFE name.txt'", ForeignNames[3]},
        {"'*sunset*'", "sunset.jpg"},
    };
    for (const auto& c : cases) {
        CliOutcome found = inLocale("C.UTF-8", "--find " + c.pattern);
        EXPECT_EQ(found.code, 0) << c.pattern << found.err;
        EXPECT_EQ(std::count(found.out.begin(), found.out.end(), '\n'), 1)
            << c.pattern << found.out;
    }
    // The paths of what it finds are written in UTF-8 too: a CP437 name shows as such.
    ASSERT_TRUE(readBack());
    FileRec* cafe = withLongName(ForeignNames[4]);
    ASSERT_NE(cafe, nullptr);
    cafe->name = padded<12>("CAF\x90.TXT"); // as a DOS disk would have it: CAFÉ.TXT
    setLongName(*cafe, ForeignNames[4]);
    ASSERT_TRUE(writeBack());
    // The long name, café au lait.txt, does not fit this pattern, so the hit can come only from
    // the short name: its byte 90 hex has to be read as É and matched without regard to case.
    CliOutcome found = inLocale("C.UTF-8", "--find 'caf\xC3\xA9.txt'");
    EXPECT_EQ(found.code, 0);
    EXPECT_NE(found.out.find("\\CAF\xC3\x89.TXT\t"), std::string::npos) << found.out;
    EXPECT_EQ(inLocale("C", "--find 'CAF\x90.TXT'").code, 0) << "CP437 outside UTF-8";
}

} // namespace

} // namespace velkor
