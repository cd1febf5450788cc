// ISO 9660 images made by genisoimage, read as drives and compared with `isoinfo -l` and
// `isoinfo -d` of the same images.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "base/packed_date_time.h"
#include "platform/images/gzip_image.h"
#include "platform/images/image_drive.h"
#include "platform/images/image_test_support.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Builds CD images with genisoimage from a small host tree, opens them as an ImageDrive and checks
// listings, labels, sizes, file bytes and long names. The fixture's SetUp makes the common tree; a
// test that needs more files must add them before it calls make, because the image holds what the
// tree has at that moment. For the plain listing, isoinfoDirectories and describe bring isoinfo's
// text and the drive's entries to the same line form, so that they compare as strings. The long
// name tests use names they wrote to the tree themselves.
const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One directory of `isoinfo -l`: "D name size Mon dd yyyy" lines, names as DOS shows them.
std::map<std::string, std::vector<std::string>> isoinfoDirectories(const std::string& output) {
    // Lines stay in the order isoinfo prints them, so comparing the vectors checks the drive's
    // order too.
    std::map<std::string, std::vector<std::string>> dirs;
    std::istringstream lines(output);
    std::string line, current;
    while (std::getline(lines, line)) {
        if (line.rfind("Directory listing of ", 0) == 0) {
            // 21 is the length of "Directory listing of "; the path that follows becomes the key
            // of the lines below it.
            current = line.substr(21);
            while (!current.empty() && current.back() == ' ')
                current.pop_back();
            continue;
        }
        // The name follows the bracketed extent field. Lines without that bracket, such as blank
        // ones, are no entries.
        std::size_t bracket = line.find("]  ");
        if (bracket == std::string::npos || line.size() < 10)
            continue;
        std::string name = line.substr(bracket + 3);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        // The root's own "." and ".." are left out because the drive lists none there; in deeper
        // directories they are kept.
        if (current == "/" && (name == "." || name == ".."))
            continue;
        // Drops the version number: README.TXT;1 becomes README.TXT.
        if (std::size_t semicolon = name.find(';'); semicolon != std::string::npos)
            name.erase(semicolon);
        // An ISO name without an extension may still end in its dot, which DOS does not show; "."
        // and ".." must keep theirs.
        if (!name.empty() && name.back() == '.' && name != "." && name != "..")
            name.pop_back();
        // The first ten characters are the type and permissions; the columns from there to the
        // bracket are split at blanks.
        std::istringstream fields(line.substr(10, line.find('[') - 10));
        std::string uid, gid, links, size, month, day, year;
        fields >> uid >> gid >> links >> size >> month >> day >> year;
        const bool dir = line[0] == 'd';
        // isoinfo gives a directory the size of its own records. It is written as 0 here, to match
        // the size in the drive's entry.
        dirs[current].push_back(std::string(dir ? "D " : "F ") + name + " " + (dir ? "0" : size) +
                                " " + month + " " + day + " " + year);
    }
    return dirs;
}

std::string describe(const DirEntry& e) {
    DateTimeParts p = unpackDateTime(e.dateTime);
    const bool dir = (e.attributes & AttrDirectory) != 0;
    // Month 1 gives index 0, "Jan". A month of 0 gives index 11 and so stays inside the array.
    return std::string(dir ? "D " : "F ") + e.name.str() + " " + std::to_string(e.size) + " " +
           monthNames[(p.month + 11) % 12] + " " + std::to_string(p.day) + " " +
           std::to_string(p.year);
}

class IsoToolImages : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!toolsInstalled({"genisoimage", "isoinfo"}))
            GTEST_SKIP() << "genisoimage is not installed";
        tree.file("cd/README.TXT", 6, 801993600);
        tree.file("cd/Long name file.text", 2, 801993600);
        tree.file("cd/SUB/DEEP/D.TXT", 2, 640000000);
        std::ofstream(tree.path("cd/SUB/DATA.BIN"), std::ios::binary) << data();
        // The 120 records take more than one 2048-byte sector, so listing MANY has to go on across
        // sector borders. The sizes run from 0 to 119, so an empty file is among them.
        for (int i = 0; i < 120; ++i)
            tree.file("cd/MANY/FILE" + std::to_string(i) + ".DAT", static_cast<std::size_t>(i),
                      700000000);
    }
    // 5000 bytes reach into a third 2048-byte sector. As 13 shares no factor with 256, the pattern
    // runs through all byte values, NUL included, which is why the file is compared by length and
    // not as a C string.
    static std::string data() {
        std::string s(5000, '\0');
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<char>(i * 13 + 1);
        return s;
    }
    // The image has the same path at each call, so a second call in a test replaces the first
    // image. A failure is reported with EXPECT_TRUE, since the ASSERT macros cannot be used in a
    // function that returns a value.
    std::string make(const std::string& options) {
        std::string image = tree.path("cd.iso");
        std::string failure;
        EXPECT_TRUE(runTool("genisoimage -quiet " + options + " -o " + shellQuoted(image) + " " +
                                shellQuoted(tree.path("cd")),
                            &failure))
            << failure;
        return image;
    }
    TempTree tree;
};

} // namespace

TEST_F(IsoToolImages, ListingLabelAndSizeAreThoseIsoinfoGives) {
    std::string image = make("-V 'MY CDROM'");
    auto expected = isoinfoDirectories(runCommand("isoinfo -l -i " + shellQuoted(image)));
    // The root, SUB, SUB/DEEP and MANY. Without this check an empty parse would let the loop below
    // pass with nothing compared.
    ASSERT_EQ(expected.size(), 4u);
    ImageDrive drive(image);
    for (const auto& [unixPath, wanted] : expected) {
        std::string dosPath = unixPath;
        for (char& c : dosPath)
            if (c == '/')
                c = '\\';
        std::vector<DirEntry> entries;
        // DriveNoMoreFiles is the normal end of a listing read to its last entry, not an error.
        ASSERT_EQ(drive.listDirectory(dosPath, entries), DriveNoMoreFiles) << dosPath;
        std::vector<std::string> seen;
        for (const DirEntry& e : entries)
            seen.push_back(describe(e));
        EXPECT_EQ(seen, wanted) << dosPath;
    }
    std::string info = runCommand("isoinfo -d -i " + shellQuoted(image));
    std::size_t at = info.find("Volume size is: ");
    ASSERT_NE(at, std::string::npos);
    // isoinfo counts the volume in blocks of 2048 bytes, while the drive answers in bytes.
    EXPECT_EQ(drive.diskSize(), std::stoll(info.substr(at + 16)) * 2048);
    EXPECT_EQ(drive.diskFree(), 0);
    std::string label;
    EXPECT_EQ(drive.findVolumeLabel(label), DriveOk);
    EXPECT_EQ(label, "MY CDROM");

    auto file = drive.openFile("\\SUB\\", "DATA.BIN");
    ASSERT_TRUE(file);
    std::string bytes(5000, '\0');
    ASSERT_EQ(file->readAt(0, bytes.data(), bytes.size()), 5000u);
    EXPECT_TRUE(bytes == data());
    // SUB exists but is a directory, so there is no file to open.
    EXPECT_FALSE(drive.openFile("\\", "SUB"));
}

TEST_F(IsoToolImages, NamesBeyondEightDotThreeGetUniqueShortNames) {
    // Shares its first eight characters with "Long name file.text" and has the same extension, so
    // plain cutting would give both the same short name.
    tree.file("cd/Long name file two.text", 3, 801993600);
    std::string image = make("-iso-level 4 -V LONGNAMES");
    ImageDrive drive(image);
    std::vector<DirEntry> entries;
    ASSERT_EQ(drive.listDirectory("\\", entries), DriveNoMoreFiles);
    std::vector<std::string> names;
    for (const DirEntry& e : entries)
        names.push_back(e.name.str());
    // README.TXT, the two long names, SUB and MANY.
    ASSERT_EQ(names.size(), 5u);
    std::sort(names.begin(), names.end());
    // In sorted order equal names would be neighbours, so finding no equal pair proves them
    // unique.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const std::string& n : names) {
        std::size_t dot = n.find('.');
        EXPECT_LE(dot == std::string::npos ? n.size() : dot, 8u) << n;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "README.TXT"), names.end());
    // The names that did not fit are handed on, to be kept as descriptions.
    std::vector<std::string> longNames;
    for (const DirEntry& e : entries)
        if (!e.longName.empty())
            longNames.push_back(e.longName);
    std::sort(longNames.begin(), longNames.end());
    // "Long name file two.text" sorts first because a blank comes before a dot.
    EXPECT_EQ(longNames,
              (std::vector<std::string>{"Long name file two.text", "Long name file.text"}));
    std::string label;
    EXPECT_EQ(drive.findVolumeLabel(label), DriveOk);
    // A label longer than eight characters is shown like a file name, with a dot after the eighth:
    // LONGNAMES becomes LONGNAME.S.
    EXPECT_EQ(label, "LONGNAME.S");
}

// Rock Ridge names (what genisoimage -R keeps of the host's names) are the long names; a name
// that is the ISO name in another case tells nothing more.
TEST_F(IsoToolImages, RockRidgeNamesAreHandedOnAsLongNames) {
    tree.file("cd/lower.txt", 1, 801993600);
    ImageDrive drive(make("-R -V ROCK"));
    std::vector<DirEntry> entries;
    ASSERT_EQ(drive.listDirectory("\\", entries), DriveNoMoreFiles);
    std::map<std::string, std::string> longNames;
    for (const DirEntry& e : entries)
        longNames[e.name.str()] = e.longName;
    EXPECT_EQ(longNames["LONG_NAM.TEX"], "Long name file.text");
    // Indexing the map adds an absent name with an empty value, which would pass here; the size
    // check below would then count more than five.
    EXPECT_EQ(longNames["README.TXT"], "");
    EXPECT_EQ(longNames["LOWER.TXT"], "");
    EXPECT_EQ(longNames.size(), 5u); // and SUB and MANY, with no "." and ".."
}

// Joliet names (genisoimage -J, the usual CD of another system) are long names too, in the
// folders below the root as well; without Rock Ridge they are the only ones.
TEST_F(IsoToolImages, JolietNamesAreHandedOnAsLongNames) {
    tree.file("cd/Photos 2023/Beach at dawn.jpg", 3, 801993600);
    // The name has characters beyond ASCII. Joliet stores names in 16-bit units, so matching these
    // bytes shows that they come back as UTF-8.
    tree.file("cd/Photos 2023/Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.jpg", 4, 801993600);
    // Both folder names start with the same eight characters, "Photos 2", so the test does not
    // assume a short name but finds the folder by its long one.
    tree.file("cd/Photos 2024/Another one.jpg", 5, 801993600);
    ImageDrive drive(make("-J -V JOLIET"));
    auto longNamesIn = [&](const std::string& path) {
        std::vector<DirEntry> entries;
        EXPECT_EQ(drive.listDirectory(path, entries), DriveNoMoreFiles) << path;
        std::map<std::string, std::string> longNames;
        for (const DirEntry& e : entries)
            if (e.name.view() != "." && e.name.view() != "..")
                longNames[e.name.str()] = e.longName;
        return longNames;
    };
    std::map<std::string, std::string> root = longNamesIn("\\");
    EXPECT_EQ(root["LONG_NAM.TEX"], "Long name file.text");
    EXPECT_EQ(root["README.TXT"], "");
    std::string photos;
    for (const auto& [name, longName] : root)
        if (longName == "Photos 2023")
            photos = name;
    ASSERT_FALSE(photos.empty()) << "the folder has its Joliet name";
    std::map<std::string, std::string> inside = longNamesIn("\\" + photos + "\\");
    std::vector<std::string> names;
    for (const auto& [name, longName] : inside)
        names.push_back(longName);
    std::sort(names.begin(), names.end());
    // Only the two files of Photos 2023 may appear; a mix-up with Photos 2024 would bring in
    // "Another one.jpg".
    EXPECT_EQ(names, (std::vector<std::string>{"Beach at dawn.jpg",
                                               "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.jpg"}));
    // Rock Ridge, the host's own names, comes first where both are there.
    ImageDrive both(make("-R -J -V BOTH"));
    std::vector<DirEntry> entries;
    ASSERT_EQ(both.listDirectory("\\", entries), DriveNoMoreFiles);
    bool found = false;
    for (const DirEntry& e : entries)
        found = found || e.longName == "Long name file.text";
    EXPECT_TRUE(found);
}

// A name too long for its directory record goes on in a continuation area (CE): names of 151
// to 153 characters that share their first 150 stay apart and whole.
TEST_F(IsoToolImages, RockRidgeNamesGoOnInTheirContinuationAreas) {
    // A directory record is at most 255 bytes long, as its length is kept in one byte. The fixed
    // fields, the ISO name and the other Rock Ridge entries leave too little room for 150
    // characters and more.
    const std::string prefix(150, 'n');
    for (const char* tail : {"a", "bb", "ccc"})
        tree.file("cd/SUB/" + prefix + tail, 1, 801993600);
    ImageDrive drive(make("-R -V ROCK"));
    std::vector<DirEntry> entries;
    ASSERT_EQ(drive.listDirectory("\\SUB\\", entries), DriveNoMoreFiles);
    std::vector<std::string> longNames;
    // Passes over DATA.BIN, DEEP and the dot entries, which are in SUB as well.
    for (const DirEntry& e : entries)
        if (e.longName.size() > 100)
            longNames.push_back(e.longName);
    std::sort(longNames.begin(), longNames.end());
    EXPECT_EQ(longNames, (std::vector<std::string>{prefix + "a", prefix + "bb", prefix + "ccc"}));
}

// A continuation area that names itself as the next one ends the name there, in one reading.
TEST_F(IsoToolImages, AContinuationAreaThatLoopsEndsTheName) {
    const std::string name(200, 'x');
    tree.file("cd/SUB/" + name, 1, 801993600);
    std::string image = make("-R -V ROCK");
    std::string bytes;
    {
        std::ifstream in(image, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    // The CE entry of the long name's record (after the first piece of the name), and the
    // area it names.
    std::size_t ce = std::string::npos;
    // Looks for the signature "CE", length 28 and version 1. The root and other records can have
    // such entries too, so it takes one with a run of forty x less than 300 bytes before it, which
    // ties it to the long name.
    for (std::size_t at = bytes.find("CE\x1C\x01"); at != std::string::npos;
         at = bytes.find("CE\x1C\x01", at + 1))
        if (std::size_t piece = bytes.rfind(std::string(40, 'x'), at);
            piece != std::string::npos && piece + 300 > at)
            ce = at;
    ASSERT_NE(ce, std::string::npos);
    // Reads a little-endian number from its highest byte down; the cast keeps bytes from 0x80 up
    // from being sign-extended.
    auto le32At = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return v;
    };
    // The entry holds the block of its area at offset 4 and the offset within that block at 12.
    // Block 30 with offset 100 would be byte 30 * 2048 + 100 = 61540.
    const std::size_t area = le32At(ce + 4) * 2048u + le32At(ce + 12);
    ASSERT_LT(area + 28, bytes.size());
    // The area now holds a CE naming the area itself.
    bytes.replace(area, 28, bytes.substr(ce, 28));
    // Opened from the changed bytes in memory; the file on disk still has the intact area.
    ImageDrive drive(std::shared_ptr<ByteSource>(memorySource(bytes)));
    std::vector<DirEntry> entries;
    ASSERT_EQ(drive.listDirectory("\\SUB\\", entries), DriveNoMoreFiles);
    std::string longName;
    for (const DirEntry& e : entries)
        if (e.longName.size() > 20)
            longName = e.longName;
    // The piece in the record itself must survive, while the rest was overwritten in the area. The
    // result is therefore a true beginning of the name: not empty, shorter than 200 and equal as
    // far as it goes.
    EXPECT_FALSE(longName.empty());
    EXPECT_LT(longName.size(), name.size());
    EXPECT_EQ(longName, name.substr(0, longName.size()));
}

TEST_F(IsoToolImages, AGzipCompressedCdImage) {
    std::string image = make("-V PACKED");
    // gzip replaces the image with one ending in .gz, so the plain file is gone when the drive
    // opens.
    ASSERT_TRUE(runTool("gzip " + shellQuoted(image)));
    ImageDrive drive(image + ".gz");
    std::vector<DirEntry> entries;
    ASSERT_EQ(drive.listDirectory("\\SUB\\DEEP\\", entries), DriveNoMoreFiles);
    // Below the root "." and ".." come first, which puts D.TXT at index 2.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].name.str(), "D.TXT");
}

} // namespace velkor
