// Sizes past 2 GB and disk identities through the real binary: a sparse 5 GB file catalogued,
// listed and found with its size; two camera cards of one label told apart by their serials.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "e2e/cli_support.h"
#include "platform/images/image_test_support.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Catalogues drives through the real binary and checks its output, its exit code and the catalogue
// file read back into this process. One test follows a 5 GB file through the listing, the search
// and the stored record. The other builds floppy images with one label but different serials and
// shows that the name alone does not identify a disk: the stored identity decides whether an
// update is accepted, and a refusal leaves the file alone.
class CliSizesIdentityTest : public ProgramTest {
  protected:
    CliOutcome run(const std::string& arguments) { return runCli(work.root(), arguments); }
    bool readBack() { return readCatalogBack(work.path("VELK.CAT")); }
    // A FAT floppy labelled EOS_DIGITAL with the serial (8 hex digits) and one file.
    void card(const std::string& name, const std::string& serial, const std::string& file) {
        const std::string image = shellQuoted(work.path(name));
        work.file("host/" + file, 10);
        std::string failure;
        // A fatal check in a helper only leaves the helper, so callers wrap card() in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(runTool("mkfs.fat -C -n EOS_DIGITAL -i " + serial + " " + image +
                                " 1440 && MTOOLS_SKIP_CHECK=1 mcopy -i " + image + " " +
                                shellQuoted(work.path("host/" + file)) + " ::/",
                            &failure))
            << failure;
    }
    std::string volumeNames() {
        std::string names;
        // Needs a file in the first subdirectory of each volume. The order is the table's own:
        // CARD2 comes before EOS_DIGITAL though it is catalogued later.
        for (const VolumeRec* v : catalog.volumeTable)
            names += std::string(trimmedRight(v->name.view())) + "=" + v->diskIdentity.str() + ":" +
                     std::string(trimmedRight(v->firstSubdir->firstFile->name.view())) + ";";
        return names;
    }
    TempTree work;
};

TEST_F(CliSizesIdentityTest, ASparse5GBFileIsListedAndFoundWithItsSize) {
    std::ofstream(work.path("VELK.DRV")) << "C: " << work.path("tree") << " = Work\n";
    work.file("tree/video.mkv");
    // Only the length is set, 5 x 1073741824 = 5368709120 bytes, so the file takes next to no disk
    // space. The LL matters, as the result does not fit a 32-bit int.
    ASSERT_EQ(truncate(work.path("tree/video.mkv").c_str(), 5LL << 30), 0);
    work.file("tree/small.txt", 7);
    CliOutcome update = run("--update C:");
    ASSERT_EQ(update.code, 0) << update.err;

    CliOutcome list = run("--list");
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find("VIDEO.MKV   5368709120"), std::string::npos) << list.out;
    CliOutcome find = run("--find VIDEO.MKV");
    ASSERT_EQ(find.code, 0) << find.err;
    EXPECT_NE(find.out.find("\\VIDEO.MKV\t5368709120\t"), std::string::npos) << find.out;

    // Read back, the catalogue holds the full size and a 32-bit field of the limit.
    ASSERT_TRUE(readBack());
    // SMALL.TXT sorts before VIDEO.MKV, so the video is the second file.
    const FileRec* video = catalog.volumeTable[1]->firstSubdir->firstFile->next;
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->name.str(), "VIDEO.MKV   ");
    EXPECT_EQ(video->size, 2147483647);
    EXPECT_EQ(fileSize(*video), 5LL << 30);
}

TEST_F(CliSizesIdentityTest, ASecondCardOfTheSameLabelIsRefusedUnlessRenamedOrReplaced) {
    if (!toolsInstalled({"mkfs.fat", "mcopy"}))
        GTEST_SKIP() << "dosfstools or mtools are not installed";
    ASSERT_NO_FATAL_FAILURE(card("card1.img", "1A2B3C4D", "FIRST.JPG"));
    ASSERT_NO_FATAL_FAILURE(card("card2.img", "5E6F7A8B", "SECOND.JPG"));
    std::ofstream(work.path("VELK.DRV")) << "A: card1.img\nB: card2.img\n";

    CliOutcome first = run("--update A:");
    ASSERT_EQ(first.code, 0) << first.err;
    // The raw bytes are kept so that the refused update can be shown to change nothing in the
    // file, not just nothing in the records read from it.
    const std::string before = fileBytes(work.path("VELK.CAT"));

    CliOutcome second = run("--update B:");
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "velkor: drive B: is not the disk catalogued as EOS_DIGITAL: its serial "
                          "is FAT 5E6F-7A8B, the catalogued one's FAT 1A2B-3C4D; give it another "
                          "name with --label, or --replace the catalogued one; VELK.CAT is left "
                          "as it was\n");
    EXPECT_EQ(fileBytes(work.path("VELK.CAT")), before);
    ASSERT_TRUE(readBack());
    EXPECT_EQ(volumeNames(), "EOS_DIGITAL=FAT 1A2B-3C4D:FIRST.JPG;");

    // The same card again is the same disk.
    EXPECT_EQ(run("--update A:").code, 0);

    CliOutcome renamed = run("--update B: --label CARD2");
    ASSERT_EQ(renamed.code, 0) << renamed.err;
    ASSERT_TRUE(readBack());
    EXPECT_EQ(volumeNames(), "CARD2=FAT 5E6F-7A8B:SECOND.JPG;EOS_DIGITAL=FAT 1A2B-3C4D:FIRST.JPG;");

    // Without --label the card's own label names the volume to replace, so EOS_DIGITAL now holds
    // the second card while CARD2 keeps it too.
    CliOutcome replaced = run("--update B: --replace");
    ASSERT_EQ(replaced.code, 0) << replaced.err;
    ASSERT_TRUE(readBack());
    EXPECT_EQ(volumeNames(),
              "CARD2=FAT 5E6F-7A8B:SECOND.JPG;EOS_DIGITAL=FAT 5E6F-7A8B:SECOND.JPG;");
    EXPECT_EQ(run("--update A:").code, 1) << "now the first card is the other one";
}

} // namespace

} // namespace velkor
