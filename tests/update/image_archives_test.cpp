// An archive that lies in a disk image is listed in place, through the drive's byte source.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/options.h"
#include "base/text.h"
#include "catalog/records.h"
#include "platform/drives.h"
#include "platform/images/image_test_support.h"
#include "platform/platform.h"
#include "platform/real/mapped_drives.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"
#include "support/temp_tree.h"
#include "update/archive_members.h"
#include "update/read_directory.h"

namespace velkor {

TEST(ImageArchives, AZipInsideAFloppyImageListsItsMembers) {
    // The archive and the floppy image are made by host tools while the test runs, so on a host
    // without them the test is skipped, not failed.
    if (!toolsInstalled({"mkfs.fat", "mcopy", "zip"}))
        GTEST_SKIP() << "mtools, dosfstools or zip are not installed";
    installTestPlatform();
    TempTree tree;
    tree.file("one.txt", 11);
    tree.file("two.doc", 22);
    std::string failure;
    std::string image = shellQuoted(tree.path("a.img"));
    // The steps are joined by &&, so a step that fails keeps the later ones from running. mkfs.fat
    // creates an image of 720 blocks of 1 KiB, and mcopy puts the archive into its root directory.
    // The archive gets a valid 8.3 name there, which the record made below has to match.
    ASSERT_TRUE(runTool("cd " + shellQuoted(tree.root()) + " && zip -q t.zip one.txt two.doc && " +
                            "mkfs.fat -C " + image + " 720 && MTOOLS_SKIP_CHECK=1 mcopy -i " +
                            image + " t.zip ::/T.ZIP",
                        &failure))
        << failure;
    // The temporary stream is closed at the end of this statement, so the line is in the file
    // before the drives are reset below. The option file name is set to a path in the same
    // directory, but the test writes no option file.
    std::ofstream(tree.path("VELK.DRV")) << "A: a.img\n";
    shell.optionFileName = tree.path("VELK.OPT");
    platform().drives = &mappedDrives();
    platform().drives->reset();

    // The record is made by hand, without listing the drive: a name and the size in bytes of the
    // host's copy of the archive. The path to the image comes from the scan position alone.
    FileRec* zip = makeFile("T.ZIP", static_cast<int>(fileBytes(tree.path("t.zip")).size()));
    EXPECT_TRUE(readArchiveOnDrive(*zip, ScanPosition{'A', "\\"}));
    std::string members;
    for (FileRec* m = zip->firstMember; m; m = m->next)
        members += std::string(trimmedRight(m->name.view())) + " " + std::to_string(m->size) + ";";
    EXPECT_EQ(members, "one.txt 11;two.doc 22;"); // as the archive stores them
    // The record hangs in no catalogue, so the test frees it itself.
    freeFile(zip);
    platform().drives->reset();
}

// Today's archives on a CD image are known by their Rock Ridge names and read in place too.
TEST(ImageArchives, ATarGzAndA7zOnACdImageListTheirMembers) {
    if (!toolsInstalled({"genisoimage", "tar", "gzip", "7z"}))
        GTEST_SKIP() << "genisoimage, tar, gzip or 7z are not installed";
    installTestPlatform();
    TempTree tree;
    tree.file("cd/src/main.cpp", 11);
    tree.file("cd/guide.txt", 22);
    std::string failure;
    // The sources are removed once they are packed, which leaves two archives in the directory
    // that becomes the image. The image goes one level up so that it does not lie in the tree it
    // is made from.
    ASSERT_TRUE(runTool("cd " + shellQuoted(tree.path("cd")) +
                            " && tar -czf back.tar.gz src && 7z a -bd -bso0 pack.7z guide.txt && "
                            "rm -r src guide.txt && genisoimage -quiet -R -o ../a.iso .",
                        &failure))
        << failure;
    std::ofstream(tree.path("VELK.DRV")) << "A: a.iso\n";
    shell.optionFileName = tree.path("VELK.OPT");
    platform().drives = &mappedDrives();
    platform().drives->reset();

    std::vector<DirEntry> entries;
    listDirectory('A', "\\", entries);
    const ScanPosition root{'A', "\\"};
    std::string members;
    for (const DirEntry& e : entries) {
        if (e.attributes & AttrDirectory)
            continue;
        FileRec* file = makeFile(e.name.view(), e.size, e.dateTime);
        // The long name goes along with the record because an 8.3 name has room for one extension
        // of three characters and cannot show ".tar.gz".
        EXPECT_TRUE(readArchiveOnDrive(*file, root, e.longName)) << e.longName;
        for (FileRec* m = file->firstMember; m; m = m->next)
            members += e.longName + ":" + std::string(trimmedRight(m->name.view())) + " " +
                       std::to_string(m->size) + ";";
        freeFile(file);
    }
    // PACK.7Z is its own name: it has no long name, and its catalogue name shows its kind.
    EXPECT_EQ(members, "back.tar.gz:MAIN.CPP 11;:GUIDE.TXT 22;");
    platform().drives->reset();
}

} // namespace velkor
