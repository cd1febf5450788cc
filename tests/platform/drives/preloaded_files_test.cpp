// The files the walk will open are opened and read on the threads that list ahead, and handed
// over as they were, unless they were removed or replaced since.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/drives/preloaded_file.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Checks that archives opened ahead by worker threads reach openFile with the right bytes. A test
// writes files below SUB, lists the root, starts the workers and lists SUB through them; only then
// does it open files by short name. The type of the returned source tells whether a file was read
// ahead. Files changed between the listing and the opening show that stale bytes are not handed
// out.
class PreloadedFilesTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        tp->drives.roots['C'] = tree.root();
        tp->environment.vars["VELKOR_THREADS"] = "4";
    }

    // Lists the root, starts the workers on its subdirectories with every .ZIP file opened,
    // and lists \SUB\ through them.
    void listSubThroughWorkers() {
        // The same vector serves both listings, as only their result codes matter here.
        std::vector<DirEntry> entries;
        ASSERT_EQ(listDirectory('C', "\\", entries), DriveNoMoreFiles);
        startReadAhead(
            'C', {"\\SUB\\"}, [](const DirEntry&, const std::string&) { return true; },
            [](const DirEntry& e, std::string_view, const std::string&) {
                // Chooses what is opened ahead: SMALL.ZIP passes, PLAIN.TXT does not and is opened
                // in the ordinary way later.
                return e.name.view().find(".ZIP") != std::string_view::npos;
            });
        ASSERT_EQ(listDirectory('C', "\\SUB\\", entries), DriveNoMoreFiles);
    }

    static std::string bytesOf(ByteSource& source) {
        std::string bytes(static_cast<std::size_t>(source.size()), '\0');
        // Cut to the count really read, so a short read gives a shorter string and fails the
        // comparison instead of passing with zero bytes at the end.
        bytes.resize(source.readAt(0, bytes.data(), bytes.size()));
        return bytes;
    }

    TempTree tree;
};

TEST_F(PreloadedFilesTest, SmallAndLargeFilesComeReadAheadWithTheirBytes) {
    const std::string small = "small archive bytes";
    // 614400 bytes, to go with a file of a few bytes, so that both sizes take the same path to the
    // caller.
    const std::string large(600 * 1024, 'L');
    tree.write("SUB/SMALL.ZIP", small);
    tree.write("SUB/LARGE.ZIP", large);
    tree.write("SUB/PLAIN.TXT", "not opened ahead");
    listSubThroughWorkers();

    for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
             {"SMALL.ZIP", small}, {"LARGE.ZIP", large}}) {
        std::unique_ptr<ByteSource> source = openFile('C', "\\SUB\\", name);
        ASSERT_TRUE(source) << name;
        // The cast succeeds only for a PreloadedFile; equal bytes alone would not show that the
        // file was read ahead.
        EXPECT_NE(dynamic_cast<PreloadedFile*>(source.get()), nullptr) << name;
        EXPECT_EQ(bytesOf(*source), expected) << name;
    }
    std::unique_ptr<ByteSource> plain = openFile('C', "\\SUB\\", "PLAIN.TXT");
    ASSERT_TRUE(plain);
    EXPECT_EQ(dynamic_cast<PreloadedFile*>(plain.get()), nullptr);
    stopReadAhead();
}

TEST_F(PreloadedFilesTest, ARemovedFileIsNotFoundAndAReplacedOneGivesItsNewBytes) {
    tree.write("SUB/GONE.ZIP", "read ahead, then removed");
    tree.write("SUB/NEW.ZIP", "read ahead, then replaced");
    listSubThroughWorkers();
    ASSERT_EQ(::unlink(tree.path("SUB/GONE.ZIP").c_str()), 0);
    tree.write("SUB/NEW.ZIP.tmp", "the new bytes");
    // Renaming puts a different file under the old name, where writing into NEW.ZIP would have
    // changed the same one.
    ASSERT_EQ(::rename(tree.path("SUB/NEW.ZIP.tmp").c_str(), tree.path("SUB/NEW.ZIP").c_str()), 0);

    EXPECT_EQ(openFile('C', "\\SUB\\", "GONE.ZIP"), nullptr);
    std::unique_ptr<ByteSource> replaced = openFile('C', "\\SUB\\", "NEW.ZIP");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(bytesOf(*replaced), "the new bytes");
    // Ends the reading ahead before the fixture and its tree go away.
    stopReadAhead();
}

} // namespace

} // namespace velkor
