// Damaged archives: every prefix of every sample, mutated samples and random bytes, read by
// every reader. Nothing may crash, hang or read outside the archive, and what is listed keeps
// the shape of the catalogue's records.
#include <filesystem>
#include <random>

#include "archives/archive_builders.h"
#include "archives/archive_frame.h"
#include "archives/archive_test_support.h"
#include "base/keys.h"
#include "base/options.h"
#include "ui/frame.h"
#include "update/archive_members.h"

namespace velkor {

namespace {

// Feeds damaged or mislabelled archive bytes to the archive readers and checks the catalogue
// records that come back. Each test builds its bytes and passes them, with a Kind and a
// description of the case, to readAndCheck, which makes a record, reads into it, checks it and
// frees it. The kind comes from the sample's folder, or from the whole table when a test tries
// every reader. Reading errors are allowed here; only records out of shape, or too many of them,
// count as failures.
struct Kind {
    std::string name; // catalogued as
    MemberKind kind;
};

// The order matters: kindOfFixture falls back on the first entry, and the last test picks ZOO and
// LZH by the indexes 3 and 4.
const std::vector<Kind> kinds = {{"X.ZIP", ZipMember}, {"X.ARC", ArcMember}, {"X.PAK", PakMember},
                                 {"X.ZOO", ZooMember}, {"X.LZH", LzhMember}, {"X.LBR", LbrMember}};

// Finds the kind by folder: "X.LZH" without its first two characters gives "/archives/lzh/",
// looked for anywhere in the path. A path that matches no folder is read as ZIP.
const Kind& kindOfFixture(const std::string& path) {
    for (const Kind& k : kinds) {
        std::string dir = "/archives/" + k.name.substr(2) + "/";
        for (char& c : dir)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (path.find(dir) != std::string::npos)
            return k;
    }
    return kinds[0];
}

class RobustnessTest : public ArchiveTest {
  protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        options.readArchiveDescriptions = true;
        drawScreenFrame();
    }

    // Reads bytes as an archive of kind and checks the records it made.
    void readAndCheck(std::string_view bytes, const Kind& k, const std::string& what) {
        FileRec* file = makeFile(k.name, static_cast<int>(bytes.size()));
        // An Enter stands ready in case the reading waits for a key. The keys are cleared before
        // and after, so that nothing left over reaches the next case.
        term().keys.clear();
        term().key(KeyEnter);
        MemoryByteSource source(bytes);
        readArchive(*file, source);
        term().keys.clear();
        sound().tones.clear();
        checkDescription(*file, what);
        // The count is held against the input's length: 600 bytes may give at most 600 / 8 + 1 =
        // 76 members, and an empty input at most one.
        std::size_t count = 0;
        for (FileRec* m = file->firstMember; m; m = m->next) {
            ++count;
            if (m->name.size() != 12 || m->memberKind != k.kind || m->state != Added ||
                m->firstMember || m->size < 0) {
                ADD_FAILURE() << what << ": a member out of shape, " << m->name.str();
                break;
            }
            checkDescription(*m, what);
        }
        // Every member stands on at least a few bytes of its own.
        if (count > bytes.size() / 8 + 1)
            ADD_FAILURE() << what << ": " << count << " members from " << bytes.size() << " bytes";
        freeFile(file);
    }

    // A description may be missing, or have up to seven lines of exactly 40 characters. Stopping
    // at the eighth line also ends the walk if the chain loops.
    static void checkDescription(const FileRec& record, const std::string& what) {
        int lines = 0;
        for (DescLine* line = record.description; line; line = line->next)
            if (++lines > 7 || line->text.size() != 40) {
                ADD_FAILURE() << what << ": a description out of shape";
                return;
            }
    }

    // The samples made here, and the other projects' ones when they are there.
    static std::vector<std::string> fixtures() {
        std::vector<std::string> paths;
        for (const char* folder : {"archives/zip", "archives/arc", "archives/lzh"})
            for (std::string& path : madeSamplesIn(folder))
                paths.push_back(std::move(path));
        std::string root = sharedSample("archives");
        if (haveSharedSamples())
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
                if (entry.is_regular_file() &&
                    entry.path().string().find("/public/") != std::string::npos)
                    paths.push_back(entry.path().string());
        // Directory iteration has no fixed order, and MutatedSamples draws from one generator
        // across all samples, so the order decides which changes each sample gets.
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(RobustnessTest, EveryPrefixOfEverySample) {
    std::vector<std::string> paths = fixtures();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        std::string bytes = fileBytes(path);
        const Kind& k = kindOfFixture(path);
        // Both ends are included: a sample of 3 bytes is read four times, from empty to whole.
        for (std::size_t n = 0; n <= bytes.size(); ++n)
            readAndCheck(std::string_view(bytes).substr(0, n), k,
                         path + " cut to " + std::to_string(n));
        if (HasFailure())
            return;
    }
}

TEST_F(RobustnessTest, EverySampleReadAsEveryKind) {
    for (const std::string& path : fixtures()) {
        std::string bytes = fileBytes(path);
        for (const Kind& k : kinds)
            readAndCheck(bytes, k, path + " as " + k.name);
    }
}

TEST_F(RobustnessTest, MutatedSamples) {
    std::vector<std::string> paths = fixtures();
    ASSERT_FALSE(paths.empty());
    // The fixed seed repeats the same changes on each run over the same samples, so the path and
    // round in a failure message are enough to find the case again.
    std::mt19937 random(1989);
    for (const std::string& path : paths) {
        std::string original = fileBytes(path);
        if (original.empty())
            continue;
        const Kind& k = kindOfFixture(path);
        // Directories stand at the start (and, for ZIP, the end): mutate near both.
        std::size_t span = std::min<std::size_t>(original.size(), 512);
        for (int round = 0; round < 300; ++round) {
            // Each round starts from a fresh copy, so a round holds at most its own four changes.
            std::string bytes = original;
            int changes = 1 + static_cast<int>(random() % 4);
            for (int c = 0; c < changes; ++c) {
                std::size_t at = random() % span;
                // Half of the positions are mirrored to the end: in 1000 bytes, position 5 becomes
                // 994.
                if (random() % 2)
                    at = bytes.size() - 1 - at;
                static const unsigned char values[] = {0x00, 0xFF, 0x7F, 0x80, 0x1A, 0x01};
                bytes[at] = static_cast<char>(random() % 3 ? values[random() % 6] : random() % 256);
            }
            readAndCheck(bytes, k, path + " mutated, round " + std::to_string(round));
        }
    }
}

TEST_F(RobustnessTest, RandomBytesAndHostileChains) {
    std::mt19937 random(2107);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(random() % 600, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() % 256);
        for (const Kind& k : kinds)
            readAndCheck(bytes, k, "random buffer " + std::to_string(round) + " as " + k.name);
    }
    // Records that claim to be huge, empty or to point back at themselves.
    std::string zooLoop = zooArchive({{"a.txt", 1}, {"b.txt", 2}});
    std::string back = le32(43);
    // Four bytes replace four, so nothing else in the archive moves.
    zooLoop.replace(zooNextField({{"a.txt", 1}, {"b.txt", 2}}, "", 1), 4, back);
    readAndCheck(zooLoop, kinds[3], "a ZOO chain pointing back");
    // The byte 2 lands at offset 20 (2 + 5 + 12 + 1), where an LZH header keeps its level. A
    // reader that stepped on by the size 0 would stay on this header forever.
    std::string lzhZero = std::string{0, 0} + "-lh0-" + le32(0) + le32(0) + le32(0) +
                          std::string{0x20, 2} + std::string(10, '\0');
    lzhZero[0] = 0;
    lzhZero[1] = 0;
    readAndCheck(lzhZero, kinds[4], "an LZH level 2 header of size 0");
}

} // namespace

} // namespace velkor
