// A save looks before it replaces: a catalogue file this run did not read, one changed since
// it was read, one that is no catalogue and one another writer holds are asked about first.
#include <fcntl.h>
#include <unistd.h>

#include <map>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog_file_records.h"
#include "catalog/catalog_file_support.h"
#include "platform/files/writer_lock.h"
#include "shell/catalog_dialogue.h"
#include "shell/lifecycle.h"
#include "support/catalog_bytes.h"

namespace velkor {

namespace catfile {
namespace {

class ReplaceCheckTest : public CatalogFileTest {
  protected:
    void SetUp() override {
        CatalogFileTest::SetUp();
        options.catalogFileName = "WORK.CAT";
        // The question and the lines around it, as the user sees them at each key.
        term().beforeKey = [this](int n) {
            std::string rows;
            for (int row : {2, 12, 13, 14})
                rows += "[" + windowRow(row) + "]";
            seen[n - base] = rows;
        };
    }
    void TearDown() override { term().beforeKey = nullptr; }
    // The three volumes every earlier run saved, each with a description.
    static std::string threeVolumes() {
        std::string bytes;
        for (const char* label : {"ONE", "TWO", "SAME"})
            bytes += volumeRecord(label) + descRecord(std::string("kept ") + label) +
                     subdirRecord("\\") + fileRecord("A.TXT", 1);
        return bytes;
    }
    // What this run read from a drive: SAME again, and NEW.
    static void readTwoDrives() {
        addFile(addVolume("NEW")->firstSubdir, "N.TXT", 2);
        addFile(addVolume("SAME")->firstSubdir, "S.TXT", 3);
        shell.catalogChanged = true;
    }
    bool asked(int key, std::string_view text) { return seen[key].find(text) != std::string::npos; }
    std::string savedCatalogue() {
        emptyCatalog();
        int fd = ::open(path("WORK.CAT").c_str(), O_RDONLY);
        EXPECT_TRUE(fd >= 0 && readCatalogRecords(fd));
        ::close(fd);
        return dumpCatalog();
    }
    // The keys from here on are counted from 0 in seen.
    void watchFromHere() {
        seen.clear();
        base = term().keysRead;
    }
    std::map<int, std::string> seen;
    int base = 0;
    CurrentFolder inScratch{dir};
};

TEST_F(ReplaceCheckTest, AFreshStartAsksBeforeItReplacesVolumesNotInMemory) {
    const std::string question = "WORK.CAT holds 2 volumes that are not in memory. Replace it? ";
    struct Case {
        const char* answer;
        bool saved;
        std::string labels; // what the file holds afterwards
    } cases[] = {
        {"N", false, "ONE TWO SAME"},
        {"R", true, "NEW ONE SAME TWO"},
        {"Y", true, "NEW SAME"},
    };
    for (const Case& c : cases) {
        emptyCatalog();
        resetCatalogFile(); // a fresh start
        writeFile(path("WORK.CAT"), threeVolumes());
        readTwoDrives();
        watchFromHere();
        term().key(KeyEnter); // the name offered
        term().type(c.answer);
        if (!c.saved)
            term().key(KeyEsc); // back at the name
        EXPECT_EQ(saveCatalog(), c.saved) << c.answer;
        EXPECT_TRUE(term().keys.empty()) << c.answer;
        EXPECT_TRUE(asked(1, question)) << c.answer << seen[1];
        EXPECT_TRUE(asked(1, "[R]ead it and add this volume")) << seen[1];
        if (!c.saved) {
            EXPECT_EQ(fileBytes(path("WORK.CAT")), threeVolumes()) << "byte for byte";
            EXPECT_TRUE(asked(2, "Drive, path and complete filename for saving?")) << seen[2];
            continue;
        }
        const std::string dump = savedCatalogue();
        std::string labels;
        for (int i = 1; i <= catalog.volumeTable.count(); ++i)
            labels +=
                (labels.empty() ? "" : " ") + trimmedRight(catalog.volumeTable[i]->name.view());
        EXPECT_EQ(labels, c.labels) << c.answer;
        if (std::string(c.answer) == "R") {
            EXPECT_NE(dump.find("kept ONE"), std::string::npos) << dump;
            EXPECT_NE(dump.find("kept TWO"), std::string::npos) << dump;
            EXPECT_EQ(dump.find("kept SAME"), std::string::npos) << "SAME is the one in memory";
            EXPECT_NE(dump.find("S.TXT"), std::string::npos) << dump;
        }
    }
}

TEST_F(ReplaceCheckTest, NothingIsAskedWhenNothingWouldBeLost) {
    struct Case {
        const char* what;
        std::string before; // empty: no file
    } cases[] = {
        {"no file", ""},
        {"an empty file", std::string()},
        {"a file whose volumes are all in memory", volumeRecord("SAME") + subdirRecord("\\")},
    };
    for (const Case& c : cases) {
        emptyCatalog();
        resetCatalogFile(); // a fresh start
        ::unlink(path("WORK.CAT").c_str());
        if (std::string(c.what) != "no file")
            writeFile(path("WORK.CAT"), c.before);
        readTwoDrives();
        term().key(KeyEnter);
        EXPECT_TRUE(saveCatalog()) << c.what;
        EXPECT_TRUE(term().keys.empty()) << c.what;
    }
}

TEST_F(ReplaceCheckTest, AFileChangedSinceItWasReadIsAskedAbout) {
    writeFile(path("WORK.CAT"), threeVolumes());
    term().key(KeyEnter);
    loadCatalog();
    shell.catalogChanged = true;
    // Another program's save: a new file renamed over the one read.
    writeFile(path("OTHER.TMP"), threeVolumes() + volumeRecord("CRON") + subdirRecord("\\"));
    ASSERT_EQ(::rename(path("OTHER.TMP").c_str(), path("WORK.CAT").c_str()), 0);
    const std::string other = fileBytes(path("WORK.CAT"));
    watchFromHere();
    term().key(KeyEnter);
    term().type("N");
    term().key(KeyEsc);
    EXPECT_FALSE(saveCatalog());
    EXPECT_TRUE(asked(1, "WORK.CAT was changed by another program since it was read. Replace "
                         "it? "))
        << seen[1];
    EXPECT_FALSE(asked(1, "[R]ead it")) << seen[1];
    EXPECT_EQ(fileBytes(path("WORK.CAT")), other);
    // Its own save is known afterwards: the next save asks nothing.
    term().key(KeyEnter);
    term().type("Y");
    EXPECT_TRUE(saveCatalog());
    term().key(KeyEnter);
    EXPECT_TRUE(saveCatalog());
    EXPECT_TRUE(term().keys.empty());
}

TEST_F(ReplaceCheckTest, ASaveWhileAnotherProgramWritesWaitsThenSaysSo) {
    writeFile(path("WORK.CAT"), threeVolumes());
    term().key(KeyEnter);
    loadCatalog();
    shell.catalogChanged = true;
    WriterLock held;
    ASSERT_EQ(lockWriter(path("WORK.CAT"), held), WriterLockResult::Held);
    watchFromHere();
    term().key(KeyEnter);
    term().key(KeyEnter); // after the message
    term().key(KeyEsc);   // back at the name
    EXPECT_FALSE(saveCatalog());
    unlockWriter(held);
    EXPECT_TRUE(asked(1, "WORK.CAT is being written by another program")) << seen[1];
    EXPECT_TRUE(asked(2, "Drive, path and complete filename for saving?")) << seen[2];
    EXPECT_EQ(fileBytes(path("WORK.CAT")), threeVolumes());
    EXPECT_TRUE(shell.catalogChanged);
}

TEST_F(ReplaceCheckTest, TheQuitSaveAndTheFatalSaveAskTheSame) {
    writeFile(path("WORK.CAT"), threeVolumes());
    readTwoDrives();
    term().type("Y");     // save this catalog?
    term().key(KeyEnter); // the name
    term().type("N");     // replace it?
    term().key(KeyEsc);   // back at the name
    EXPECT_FALSE(exitSequence());
    EXPECT_TRUE(asked(2, "WORK.CAT holds 2 volumes that are not in memory. Replace it? "))
        << seen[2];
    EXPECT_EQ(fileBytes(path("WORK.CAT")), threeVolumes());

    writeFile(path("WORK.SAV"), threeVolumes());
    watchFromHere();
    term().type("Y");     // save what you have completed?
    term().key(KeyEnter); // the recovery name
    term().type("N");
    term().key(KeyEsc);
    EXPECT_THROW(fatalError("Not enough memory available"), ProgramEnded);
    EXPECT_TRUE(asked(2, "WORK.SAV holds 2 volumes that are not in memory. Replace it? "))
        << seen[2];
    EXPECT_EQ(fileBytes(path("WORK.SAV")), threeVolumes());
}

} // namespace
} // namespace catfile

} // namespace velkor
