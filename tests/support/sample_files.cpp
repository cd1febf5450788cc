// The tests' sample archives and floppies: made by the packaged tools, or found beside the
// repository.
#include "support/sample_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "support/temp_tree.h"

namespace velkor {

// This has external linkage only because the header declares it extern; a namespace-scope const is
// otherwise local to its file, and the skip macro used in other test files would not link.
const char* const SharedSamplesMissing =
    "other projects' sample archives are not here: ../shared/fixtures beside the source "
    "folder (or VELKOR_FIXTURES) is missing";

namespace {

// The member files, as the shared folder's generated samples hold them (CRLF texts).
void writeMembers(TempTree& tree) {
    // Sixteen lines numbered 01 to 16. The padding zero keeps each line at 61 bytes, CR and LF
    // included, so the file is 976 bytes.
    std::string readme;
    for (int i = 1; i <= 16; ++i)
        readme += "This is line " + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                  " of the README test file for the cataloguer.\r\n";
    tree.write("src/README.TXT", readme);
    tree.write("src/HELLO.C",
               "#include <stdio.h>\r\n\r\nint main(void)\r\n{\r\n    printf(\"Hello, "
               "world!\\n\");\r\n    return 0;\r\n}\r\n");
    std::string veryLong;
    for (int i = 0; i < 3; ++i)
        veryLong += "A file in a subdirectory with a longer name.\r\n";
    tree.write("src/SOURCES/VERYLONG.TXT", veryLong);
    // The seed is fixed and the standard defines the output of mt19937, so each run writes the
    // same bytes. Raw outputs are used because the library's distributions may differ between
    // implementations. SKEW.TXT goes on drawing from the same generator: changing how many numbers
    // DATA.BIN takes changes SKEW.TXT as well.
    std::mt19937 random(1989);
    std::string data(512, '\0');
    for (char& c : data)
        c = static_cast<char>(random() & 0xFF);
    tree.write("src/DATA.BIN", data);
    std::string skew(400, 'a');
    // Of the 15 letters 8 are a, 4 are b, 2 are c and 1 is d, so a little over half of the text is
    // a.
    const std::string letters = "aaaaaaaabbbbccd"; // skewed, so that arc squeezes it
    for (char& c : skew)
        c = letters[random() % letters.size()];
    tree.write("src/SKEW.TXT", skew);
    tree.write("src/TINY.DAT", std::string(40, 'X') + "\n");
    // The zeros come from a counted string because a literal would end at its first NUL. The text
    // starts at offset 64 (2 + 62).
    std::string sfxHead =
        "MZ" + std::string(62, '\0') + "FAKE SFX HEAD for cataloguer tests - not executable\r\n$";
    // Filling up to 1024 bytes puts the zip that is appended to this head in sfx_unadjusted.zip at
    // offset 1024.
    sfxHead.resize(1024, '\0');
    tree.write("sfxhead.bin", sfxHead);
    // The floppy with attributes has files of its own.
    const char* const attributeFiles[][2] = {
        {"HIDDEN.TXT", "hidden file\r\n"},
        {"SYSTEM.SYS", "system file\r\n"},
        {"READONLY.TXT", "read-only file\r\n"},
        {"ALLATTR.DAT", "all attributes H S R A\r\n"},
        {"This is a long file name.txt", "long file name test\r\n"},
        {"lower.txt", "lower case short name\r\n"},
        {"DEEP.TXT", "deep\r\n"},
        {"SECRET.TXT", "inside hidden dir\r\n"},
        {"DELETED.TXT", "to be deleted\r\n"},
        {"MixedCase.Txt", "Mixed Case\r\n"},
        {"This is another long name.txt", "second long name\r\n"},
    };
    for (const auto& f : attributeFiles)
        tree.write(std::string("att/") + f[0], f[1]);
}

// Run from src, so the cd reaches att beside it. The dates can only be set after all members are
// written: creating VERYLONG.TXT changes the time of SOURCES, which is dated here too. The seconds
// are all even because DOS times count in steps of two.
const char* const MemberDates = R"(
touch -d '1989-05-07 14:03:10' README.TXT
touch -d '1990-01-15 09:30:00' HELLO.C
touch -d '1991-12-31 23:59:58' SOURCES/VERYLONG.TXT SOURCES
touch -d '1992-02-29 12:00:00' DATA.BIN
touch -d '1988-08-08 08:08:08' TINY.DAT
touch -d '1993-06-30 18:45:20' SKEW.TXT
cd ../att
touch -d '1990-10-10 10:10:10' HIDDEN.TXT
touch -d '1991-11-11 11:11:12' SYSTEM.SYS
touch -d '1992-12-12 12:12:12' READONLY.TXT
touch -d '1993-01-01 00:00:00' ALLATTR.DAT
touch -d '1995-08-24 09:35:00' 'This is a long file name.txt' 'This is another long name.txt'
touch -d '1996-02-29 23:58:00' lower.txt
touch -d '1980-01-01 00:00:00' DEEP.TXT
touch -d '2000-01-01 00:00:00' SECRET.TXT
touch -d '1997-07-07 07:07:06' DELETED.TXT MixedCase.Txt
)";

// The commands of each folder, run in the member folder with $OUT the folder to fill.
const std::map<std::string, const char*, std::less<>> FolderCommands = {
    {"archives/zip", R"(
zip -q -D "$OUT/normal.zip" README.TXT HELLO.C SOURCES/VERYLONG.TXT
zip -q -k -X -r "$OUT/dosstyle.zip" README.TXT SOURCES DATA.BIN
zip -q -0 -X "$OUT/stored.zip" README.TXT HELLO.C
zip -q "$OUT/empty.zip" HELLO.C; zip -q -d "$OUT/empty.zip" HELLO.C || true
zip -q -X "$OUT/comment.zip" README.TXT HELLO.C
printf 'Archive comment line 1\nDisk 001 of 003 - test fixture\n' | zip -q -z "$OUT/comment.zip"
zipnote "$OUT/comment.zip" | sed '/^@ HELLO.C$/a Member comment for HELLO.C' >../notes
zipnote -w "$OUT/comment.zip" <../notes
zip -q -X - README.TXT HELLO.C | cat >"$OUT/stream_pipe.zip"
cat HELLO.C | zip -q -fz- - - | cat >"$OUT/stream_stdin.zip"
cat HELLO.C | zip -q - - | cat >"$OUT/stream_stdin_zip64.zip"
cat ../sfxhead.bin "$OUT/normal.zip" >"$OUT/sfx_unadjusted.zip"
cp "$OUT/sfx_unadjusted.zip" "$OUT/sfx_adjusted.zip"; zip -q -A "$OUT/sfx_adjusted.zip"
zip -q -X -P secret "$OUT/encrypted.zip" README.TXT HELLO.C
)"},
    {"archives/arc", R"(
arc a "$OUT/normal.arc" README.TXT HELLO.C DATA.BIN
arc aq "$OUT/squashed.arc" README.TXT HELLO.C
arc as "$OUT/stored.arc" README.TXT HELLO.C SOURCES/VERYLONG.TXT
arc a "$OUT/methods.arc" TINY.DAT SKEW.TXT README.TXT DATA.BIN
cp "$OUT/stored.arc" ../e.arc; arc d ../e.arc README.TXT HELLO.C VERYLONG.TXT
cp ../e.arc "$OUT/empty.arc"
)"},
    {"archives/lzh", R"(
lha a0 "$OUT/level0.lzh" README.TXT HELLO.C SOURCES/VERYLONG.TXT
lha a1 "$OUT/level1.lzh" README.TXT HELLO.C SOURCES/VERYLONG.TXT
lha a2 "$OUT/level2.lzh" README.TXT HELLO.C SOURCES/VERYLONG.TXT
lha a0z "$OUT/level0_stored.lzh" HELLO.C TINY.DAT
lha a1o6 "$OUT/level1_lh6.lzh" README.TXT DATA.BIN
lha a2o7 "$OUT/level2_lh7.lzh" README.TXT SKEW.TXT
lha a0 "$OUT/level0_dir.lzh" README.TXT SOURCES
)"},
    // SOURCE_DATE_EPOCH dates the folders and labels mtools writes.
    {"images", R"(
export MTOOLS_SKIP_CHECK=1
epoch() { SOURCE_DATE_EPOCH=$(date -d "$1" +%s); export SOURCE_DATE_EPOCH; }
epoch '1993-03-14 10:20:30'; IMG="$OUT/labelled.img"
mkfs.fat --invariant -i 19930314 -C -n "MY DISK 001" "$IMG" 1440
mcopy -m -i "$IMG" README.TXT HELLO.C DATA.BIN ::/
mmd -i "$IMG" ::/SOURCES
mcopy -m -i "$IMG" SOURCES/VERYLONG.TXT ::/SOURCES/
epoch '1994-07-04 16:30:00'; IMG="$OUT/nolabel.img"
mkfs.fat --invariant -i 0BADF00D -C "$IMG" 1440
mcopy -m -i "$IMG" HELLO.C TINY.DAT ::/
epoch '1991-09-17 08:00:00'; IMG="$OUT/disk720.img"
mkfs.fat --invariant -i 7200720A -C -n "DISK720" "$IMG" 720
mcopy -m -i "$IMG" README.TXT DATA.BIN ::/
mmd -i "$IMG" ::/SOURCES
mcopy -m -i "$IMG" SOURCES/VERYLONG.TXT ::/SOURCES/
cd ../att
epoch '1995-08-24 09:30:00'; IMG="$OUT/attribs.img"
mkfs.fat --invariant -i 19950824 -C "$IMG" 1440
mlabel -i "$IMG" ::"ATTR TEST"
mcopy -m -i "$IMG" HIDDEN.TXT SYSTEM.SYS READONLY.TXT ALLATTR.DAT "This is a long file name.txt" \
    "This is another long name.txt" lower.txt MixedCase.Txt DELETED.TXT ::/
mmd -i "$IMG" ::/LEVEL1 ::/LEVEL1/LEVEL2 ::/LEVEL1/LEVEL2/LEVEL3 ::/HIDDEN.DIR
mcopy -m -i "$IMG" DEEP.TXT ::/LEVEL1/LEVEL2/LEVEL3/
mcopy -m -i "$IMG" SECRET.TXT ::/HIDDEN.DIR/
mattrib -i "$IMG" +h ::/HIDDEN.TXT
mattrib -i "$IMG" +s ::/SYSTEM.SYS
mattrib -i "$IMG" +r ::/READONLY.TXT
mattrib -i "$IMG" +h +s +r +a ::/ALLATTR.DAT
mattrib -i "$IMG" +h ::/HIDDEN.DIR
mdel -i "$IMG" ::/DELETED.TXT
for n in labelled nolabel attribs disk720; do gzip -9 -n "$OUT/$n.img"; done
)"},
};

// The folders made so far, in one temporary tree removed at the end of the process.
struct MadeSamples {
    // Holds src and att with the members, out with one folder per made set, and the scratch files
    // that the commands write as ../notes and ../e.arc.
    TempTree tree;
    int members = -1; // whether the member files were written and dated; -1 before that
    std::map<std::string, bool, std::less<>> made; // folder: whether its commands succeeded

    // Runs the commands of one folder without remembering the outcome; madeFolder keeps it in
    // made, so that a folder is tried once.
    bool make(const std::string& folder, const char* commands) {
        // The members serve all folders and are written once. The result of dating them becomes 0
        // or 1, so a failure is not tried again and each later folder fails at once.
        if (members < 0) {
            writeMembers(tree);
            members = run("src", MemberDates);
        }
        if (!members)
            return false;
        // The commands expect $OUT to exist. It is given as the tree's path, not relative to src,
        // so it still holds after the image commands change to ../att.
        std::filesystem::create_directories(tree.path("out/" + folder));
        return run("src", "OUT='" + tree.path("out/" + folder) + "'\n" + commands);
    }

    // Local times are UTC, so that the DOS dates the tools write are the ones touch gave.
    bool run(const std::string& in, const std::string& commands) {
        // With set -e the first failing command ends the subshell, whose status becomes that of
        // the whole script; a pipeline counts by its last command, and a step that may fail needs
        // its own "|| true". The tools' messages are discarded, so a failure shows only as false.
        std::string script = "cd '" + tree.path(in) + "' && (set -e; export TZ=UTC LC_ALL=C\n" +
                             commands + ") >/dev/null 2>&1";
        return std::system(script.c_str()) == 0;
    }
};

// The tree is made at the first call, so a test run that asks for no made sample creates none. The
// static pointer destroys it at normal process exit, which removes the files.
MadeSamples& madeSamples() {
    static const std::unique_ptr<MadeSamples> samples = std::make_unique<MadeSamples>();
    return *samples;
}

// The folder of made samples, made at its first use; empty when it is no such folder or a
// tool failed.
std::string madeFolder(std::string_view folder) {
    // The map's std::less<> lets it be searched by string_view without building a string.
    auto commands = FolderCommands.find(folder);
    if (commands == FolderCommands.end())
        return {};
    MadeSamples& samples = madeSamples();
    // A failed folder is remembered as false, so a missing tool costs one attempt and not one for
    // each sample. The commands run while the arguments of emplace are evaluated, so the entry
    // appears only after they have ended.
    auto made = samples.made.find(folder);
    if (made == samples.made.end())
        made =
            samples.made
                .emplace(std::string(folder), samples.make(std::string(folder), commands->second))
                .first;
    return made->second ? samples.tree.path("out/" + std::string(folder)) : std::string();
}

} // namespace

// Splits at the last slash: "archives/zip/normal.zip" gives the folder "archives/zip" and the rest
// "/normal.zip", which keeps its slash and is appended to the made folder as it is. A name without
// a slash has no folder and gives an empty path.
std::string madeSample(std::string_view relative) {
    const std::size_t slash = relative.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    std::string dir = madeFolder(relative.substr(0, slash));
    std::string path = dir + std::string(relative.substr(slash));
    // A name that the folder's commands do not produce also gives an empty path, even when they
    // succeeded.
    return !dir.empty() && std::filesystem::exists(path) ? path : std::string();
}

std::vector<std::string> madeSamplesIn(std::string_view folder) {
    std::vector<std::string> paths;
    std::string dir = madeFolder(folder);
    if (!dir.empty())
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            paths.push_back(entry.path().string());
    // A directory iterator promises no order; sorting gives the tests the same sequence on each
    // machine.
    std::sort(paths.begin(), paths.end());
    return paths;
}

const std::string& sharedSamplesRoot() {
    // Worked out once, so changing the variable after the first call has no effect. A variable set
    // to nothing counts as unset, which also means dir is not empty when back() looks at its last
    // character.
    static const std::string root = [] {
        const char* named = std::getenv("VELKOR_FIXTURES");
        std::string dir = named && *named ? named : VELKOR_SOURCE_DIR "/../shared/fixtures";
        return dir.back() == '/' ? dir : dir + "/";
    }();
    return root;
}

// Only joins the names; whether the file exists is left to the caller.
std::string sharedSample(std::string_view relative) {
    return sharedSamplesRoot() + std::string(relative);
}

bool haveSharedSamples() {
    // Looks for the archives folder inside the root, not just the root itself, and keeps the first
    // answer for the rest of the process.
    static const bool present = std::filesystem::is_directory(sharedSamplesRoot() + "archives");
    return present;
}

} // namespace velkor
