// Viewing a catalogued file: the drive question, the host file found from the catalogue,
// the viewer run without a shell, the built-in TYPE, and the messages for the end codes.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/options.h"
#include "browse/details.h"
#include "edit/modify.h"
#include "edit/view_file.h"
#include "edit_test_support.h"
#include "platform/drives.h"
#include "platform/images/image_test_support.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/real/mapped_drives.h"
#include "ui/frame.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

// Lets viewFile() work on real files in a temporary folder that stands in for drive B, and checks
// what reaches the viewer, what the user is told and how often Enter is waited for. The viewers
// are small shell scripts that really run and write their arguments to a file, which the tests
// read back. Keys are queued before each call, the first of them answering the drive question, and
// each screen seen before a key is collected for later searching. This name has a leading dash,
// blanks, quotes, a variable and a semicolon, all of which a shell would act on.
const std::string oddName = "-it's \"odd\" $HOME; rm x.txt";

// Holds the folder behind drive B, one catalogued volume and the screens seen so far. Scripts and
// their output go beside the disk folder, not into it, so they do not turn up in the drive's
// listing.
class ViewFileTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        disk = dir + "/disk";
        fs::create_directories(disk);
        tp->drives.roots['B'] = disk;
        // Makes C the last drive, so that a letter such as z is no valid answer.
        shell.lastDriveLetter = 'C';
        // Viewers run for real; what they leave is read with Enter, which the test
        // counts.
        tp->process.onRun = [](const std::vector<std::string>& argv) { return spawnAndWait(argv); };
        // Screens pile up over the whole test. What is drawn after the last key was read is not
        // caught, so a message must be followed by a key to be found.
        term().beforeKey = [this](int) { screens += wholeScreen(); };
        volume = addVolume("DISK");
        root = volume->firstSubdir;
    }
    // A host file catalogued under the short name the drive lists for it.
    FileRec* catalogued(const std::string& dosPath, const std::string& hostDir,
                        const std::string& name, const std::string& contents) {
        fs::create_directories(hostDir);
        std::ofstream(hostDir + "/" + name, std::ios::binary) << contents;
        std::vector<DirEntry> entries;
        EXPECT_EQ(listDirectory('B', dosPath, entries), DriveNoMoreFiles);
        std::string shortName;
        // The last plain file listed gives the name, so the folder must hold no other file or the
        // wrong one may be catalogued.
        for (const DirEntry& e : entries)
            if (!(e.attributes & AttrDirectory))
                shortName = e.name.str();
        EXPECT_FALSE(shortName.empty());
        // The root exists already; any other path adds a new subdirectory to the volume.
        SubdirRec* subdir = dosPath == "\\" ? root : addSubdir(volume, dosPath);
        return addFile(subdir, shortName);
    }
    // A viewer that writes each argument it gets on a line of its own, then ends with code.
    std::string viewerScript(int code) {
        std::string script = dir + "/viewer.sh";
        // Quoting "$@" keeps an argument with blanks whole, and printf writes one such as -R as it
        // stands, where echo might take it for an option. The file is written afresh on each run.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                              << dir << "/args\nexit " << code << "\n";
        ::chmod(script.c_str(), 0755);
        return script;
    }
    // Gives an empty list if the file is not there, which is the case when no viewer has run.
    std::vector<std::string> viewerArgs() {
        std::ifstream in(dir + "/args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool shown(const std::string& text) const { return screens.find(text) != std::string::npos; }
    std::string disk;
    std::string screens;
    VolumeRec* volume = nullptr;
    SubdirRec* root = nullptr;
};

TEST_F(ViewFileTest, ANameFullOfShellCharactersArrivesAsOneArgument) {
    FileRec* file = catalogued("\\", disk, oddName, "text");
    // Two blanks before -R check that the gap makes no empty argument.
    options.viewerProgram = viewerScript(0) + "  -R";
    // An extended key whose second code is a letter, a letter past the last drive and a
    // digit are no answer; the drive may be typed in lower case.
    script(Keys().extended(KeyF9).text("z1b"));
    viewFile(*root, *file);
    EXPECT_TRUE(shown("Which drive is it on? "));
    // The viewer gets the long host name, not the short name in the catalogue, and as a single
    // argument after its option.
    EXPECT_EQ(viewerArgs(), (std::vector<std::string>{"-R", disk + "/" + oddName}));
    ASSERT_EQ(tp->process.runs.size(), 1u);
    // A viewer that ends with 0 is followed by one wait for Enter, so its output can be read.
    EXPECT_EQ(tp->process.enterWaits, 1);
    EXPECT_EQ(term().suspends, 1);
    EXPECT_EQ(term().resumes, 1);
    EXPECT_TRUE(term().keys.empty());
}

TEST_F(ViewFileTest, APathLongerThan67CharactersIsPassedWhole) {
    std::string dosPath = "\\";
    std::string hostDir = disk;
    // Seven levels of 9 characters after the first backslash make 64; with "B:" and the 12 of
    // LONGNAME.TXT that is 78, well over 67.
    for (int i = 0; i < 7; ++i) {
        dosPath += "DIRECTRY\\";
        // The host folders are in lower case and the catalogued path in upper case, so each level
        // has to be matched ignoring case.
        hostDir += "/directry";
    }
    fs::create_directories(hostDir);
    std::ofstream(hostDir + "/longname.txt") << "deep";
    SubdirRec* deep = addSubdir(volume, dosPath);
    FileRec* deepFile = addFile(deep, "LONGNAME.TXT");
    ASSERT_GT(("B:" + dosPath + "LONGNAME.TXT").size(), 67u);
    options.viewerProgram = viewerScript(0);
    script(Keys().text("B"));
    viewFile(*deep, *deepFile);
    EXPECT_EQ(viewerArgs(), (std::vector<std::string>{hostDir + "/longname.txt"}));
}

// An end code of 0 leads to the wait for Enter; the other codes listed lead to a message instead,
// which takes an Enter from the script.
TEST_F(ViewFileTest, TheEndOfTheViewerIsReported) {
    struct Case {
        int code;
        const char* message; // none for 0
    };
    const std::vector<Case> cases = {
        {0, nullptr},
        {1, "I don't know what happened"},
        {2, "Couldn't find "},
        {8, "Not enough memory"},
    };
    FileRec* file = catalogued("\\", disk, "a.txt", "a");
    for (const Case& c : cases) {
        // The screens and the count build up across calls, so each case must clear them or it
        // would see the results of the one before.
        screens.clear();
        tp->process.enterWaits = 0;
        options.viewerProgram = viewerScript(c.code);
        script(Keys().text("B"));
        if (c.message)
            script(Keys().enter());
        viewFile(*root, *file);
        EXPECT_EQ(tp->process.enterWaits, c.code == 0 ? 1 : 0) << c.code;
        if (c.message) {
            std::string expected = c.message;
            // Only the message for code 2 names the viewer.
            if (c.code == 2)
                expected += options.viewerProgram.str();
            EXPECT_TRUE(shown(expected)) << c.code;
        }
        EXPECT_FALSE(shown("I don't know") && c.code != 1) << c.code;
        EXPECT_TRUE(term().keys.empty()) << c.code;
    }
}

// The options field upper-cases the viewer: its name is found as typed file names are,
// on PATH and along a path, whatever the case.
TEST_F(ViewFileTest, AnUpperCasedViewerIsFoundIgnoringCase) {
    FileRec* file = catalogued("\\", disk, "a.txt", "a");
    fs::create_directories(dir + "/bin");
    // Only the script is moved; it still writes to the args file in the test's folder.
    fs::rename(viewerScript(0), dir + "/bin/myview");
    // The first folder on PATH does not exist, so the search has to go past it.
    tp->environment.vars["PATH"] = "/nonexistent:" + dir + "/bin";
    std::string upperDir = dir;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upperDir)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The bare name is looked for on PATH; the other form has to be matched folder by folder.
    for (const std::string& viewer : {std::string("MYVIEW -R"), upperDir + "/BIN/MYVIEW -R"}) {
        SCOPED_TRACE(viewer);
        screens.clear();
        // Without this the second round could read the arguments left by the first.
        fs::remove(dir + "/args");
        options.viewerProgram = viewer;
        // The Enter is there for a "Couldn't find" message, so that a failed search shows up in
        // the checks and not as a script that ran out.
        script(Keys().text("B").enter());
        viewFile(*root, *file);
        EXPECT_FALSE(shown("Couldn't find")) << screens;
        EXPECT_EQ(viewerArgs(), (std::vector<std::string>{"-R", disk + "/a.txt"}));
        ASSERT_FALSE(tp->process.runs.empty());
        // The program run must carry its real lower-case name; the list of runs grows over both
        // rounds, hence the last one.
        EXPECT_EQ(tp->process.runs.back()[0], dir + "/bin/myview");
    }
}

TEST_F(ViewFileTest, AViewerThatDoesNotExistCannotBeFound) {
    FileRec* file = catalogued("\\", disk, "a.txt", "a");
    // A missing path and a missing name each count as a run that failed; the blank one is refused
    // earlier, which makes two runs at the end. The message repeats the option as typed, arguments
    // included.
    for (const char* viewer : {"/nonexistent/viewer", "no-such-viewer-anywhere -x", "   "}) {
        screens.clear();
        options.viewerProgram = viewer;
        script(Keys().text("B").enter());
        viewFile(*root, *file);
        EXPECT_TRUE(shown("Couldn't find " + std::string(viewer))) << viewer;
        EXPECT_EQ(tp->process.enterWaits, 0) << viewer;
    }
    // A blank viewer never runs the catalogued file itself.
    EXPECT_EQ(tp->process.runs.size(), 2u);
}

TEST_F(ViewFileTest, TheBuiltInTypeWritesTheFileAndWaitsForEnter) {
    FileRec* file = catalogued("\\", disk, oddName, "line one\nline two\n");
    // Catalogued without a host file, to reach the case where TYPE finds nothing.
    FileRec* missing = addFile(root, "GONE.TXT");
    options.viewerProgram = "C:\\COMMAND.COM";
    script(Keys().text("b").text("b"));
    viewFile(*root, *file);
    viewFile(*root, *missing);
    EXPECT_TRUE(tp->process.runs.empty());
    // Text from both calls is gathered here: the two lines of the file, then the message for the
    // missing one.
    EXPECT_EQ(tp->process.typedText, "line one\nline two\nFile not found\n");
    ASSERT_EQ(tp->process.typedPaths.size(), 2u);
    EXPECT_EQ(tp->process.typedPaths[0], disk + "/" + oddName);
    // Enter is waited for after the missing file too, or its message would vanish with the return
    // to the screen.
    EXPECT_EQ(tp->process.enterWaits, 2);
    EXPECT_EQ(term().suspends, 2);
    EXPECT_EQ(term().resumes, 2);
}

TEST_F(ViewFileTest, EscOrAMemberShowsNothing) {
    FileRec* archive = catalogued("\\", disk, "a.zip", "");
    FileRec* member = addMember(archive, "IN.TXT", ZipMember);
    // Esc answers the drive question for the archive. The Enter closes the message for the member,
    // which is refused before any drive is asked for.
    script(Keys().esc().enter());
    viewFile(*root, *archive);
    viewFile(*root, *member);
    EXPECT_TRUE(shown("Can't type a member of another file"));
    EXPECT_TRUE(tp->process.runs.empty());
    EXPECT_TRUE(tp->process.typedPaths.empty());
    // The terminal is not given up when there is nothing to show.
    EXPECT_EQ(term().suspends, 0);
    EXPECT_TRUE(term().keys.empty());
}

// A file inside a disk image has no host file: the viewer gets a private copy, which is
// gone once it ends.
TEST_F(ViewFileTest, AFileInsideADiskImageIsViewedFromAPrivateCopy) {
    if (!toolsInstalled({"mkfs.fat", "mcopy"}))
        GTEST_SKIP() << "mtools or dosfstools are not installed";
    std::ofstream(dir + "/one.txt") << "inside the image\n";
    std::string image = shellQuoted(dir + "/a.img");
    std::string failure;
    // Makes a 720 KB FAT image and copies the file in as ONE.TXT. MTOOLS_SKIP_CHECK turns off the
    // mtools checks that may reject an image for its geometry.
    ASSERT_TRUE(runTool("mkfs.fat -C " + image + " 720 && MTOOLS_SKIP_CHECK=1 mcopy -i " + image +
                            " " + shellQuoted(dir + "/one.txt") + " ::/ONE.TXT",
                        &failure))
        << failure;
    std::ofstream(dir + "/VELK.DRV") << "A: a.img\n";
    shell.optionFileName = dir + "/VELK.OPT";
    // Replaces the test drives with the real mapped ones, which read the image named for A.
    platform().drives = &mappedDrives();
    platform().drives->reset();
    std::string copier = dir + "/copier.sh";
    // The script must save the contents itself, since the copy is gone when it ends. It writes the
    // path, then the folder's mode; cutting to 10 characters drops a mark some systems put after
    // the permissions.
    std::ofstream(copier) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > " << dir << "/args\ncat \"$1\" > "
                          << dir << "/seen\nls -ld \"$(dirname \"$1\")\" | cut -c1-10 >> " << dir
                          << "/args\n";
    ::chmod(copier.c_str(), 0755);
    options.viewerProgram = copier;
    FileRec* file = addFile(root, "ONE.TXT");
    script(Keys().text("a"));
    viewFile(*root, *file);
    // Done before the checks, because a failing ASSERT leaves the test at once.
    platform().drives->reset();
    std::vector<std::string> args = viewerArgs();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(fs::path(args[0]).filename(), "ONE.TXT");
    EXPECT_EQ(args[1], "drwx------") << "a folder only this user may enter";
    EXPECT_FALSE(fs::exists(args[0]));
    // The folder made for the copy has to go as well, not only the file in it.
    EXPECT_FALSE(fs::exists(fs::path(args[0]).parent_path()));
    std::ifstream seen(dir + "/seen");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(seen), {}), "inside the image\n");
}

TEST_F(ViewFileTest, F9WhileEditingAFileShowsItAndComesBackToItsDetails) {
    FileRec* file = catalogued("\\", disk, "notes.txt", "my notes\n");
    options.viewerProgram = "COMMAND.COM";
    browseFilesOf(root);
    catalog.currentVolume = volume;
    catalog.currentSubdir = root;
    catalog.currentFile = file;
    drawScreenFrame();
    showFileDetails();
    std::string afterView;
    int viewedAt = -1;
    // The number passed in counts the keys already read, so the picture is taken just before the
    // key at viewedAt. This replaces the fixture's own hook, so screens no longer grows.
    term().beforeKey = [&](int n) {
        if (n == viewedAt)
            afterView = wholeScreen();
    };
    // [F9] on the name, the drive, then the name is edited on the redrawn view.
    script(Keys().extended(KeyF9).text("B"));
    // Must stand between the two scripts: the queue's length here is the position of the first key
    // read after the viewing.
    viewedAt = static_cast<int>(term().keys.size());
    script(Keys().text("RENAMED.TXT").enter().esc().text("Y"));
    modifyFile(false, 1);
    EXPECT_EQ(tp->process.typedText, "my notes\n");
    EXPECT_NE(afterView.find("Filename = NOTES.TXT"), std::string::npos) << afterView;
    EXPECT_NE(afterView.find("[F9] to view file"), std::string::npos) << afterView;
    // The rename is accepted after the viewing, so [F9] interrupts the edit without ending it.
    EXPECT_EQ(entryText(*file), "RENAMED.TXT=100");
}

} // namespace

} // namespace velkor
