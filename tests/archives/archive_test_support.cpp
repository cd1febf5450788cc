// Helpers for reading archives in tests.
#include "archives/archive_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/keys.h"
#include "platform/files/host_file_source.h"
#include "support/sample_files.h"
#include "ui/frame.h"
#include "update/archive_members.h"

namespace velkor {

// Runs the archive readers on a host file or on bytes in memory and keeps what came out for the
// test to check. Each reading makes a record the fixture owns, arms a hook that answers the error
// pause and copies the warning, calls readArchive, then trims the warning and stores status and
// byte count. These results are overwritten by the next reading, so a test checks them first; the
// records stay until TearDown. The other functions find samples, run shell commands and turn
// member chains into comparable values.
std::string fixturePath(std::string_view relative) {
    if (relative.find("/public/") != std::string_view::npos)
        return sharedSample(relative);
    return madeSample(relative);
}

bool haveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

bool runIn(const std::string& dir, const std::string& command) {
    // The && keeps the command from running in another directory when cd fails. The parentheses
    // hold a command of several parts together, so that this and the redirection cover all of it.
    std::string line = "cd '" + dir + "' && (" + command + ") >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

std::string describeDateTime(PackedDateTime d) {
    DateTimeParts p = unpackDateTime(d);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
    return text;
}

std::size_t CountingSource::readAt(std::int64_t position, void* buffer, std::size_t n) {
    // Counts what the inner source delivered, not what was asked for: a read past the end adds
    // only the bytes there were, and bytes read twice count twice.
    std::size_t got = inner_.readAt(position, buffer, n);
    delivered += static_cast<std::int64_t>(got);
    return got;
}

void ArchiveTest::TearDown() {
    // References returned by readHost and readBytes end here; the list is cleared because its
    // pointers are no longer valid.
    for (FileRec* archive : archives_)
        freeFile(archive);
    archives_.clear();
    tempDir_.reset();
}

FileRec& ArchiveTest::newArchiveRec(std::string_view catalogName, std::int32_t size) {
    FileRec* file = makeFile(catalogName, size, {}, Added);
    archives_.push_back(file);
    return *file;
}

// The Enter is queued beforehand because the reading would otherwise wait at the pause with no key
// to come. The hook runs as a key is about to be read, while the warning still stands in row 2; if
// no key is read, errorShown stays false.
void ArchiveTest::armErrorPause() {
    error.clear();
    errorShown = false;
    drawScreenFrame();
    term().keys.clear();
    term().key(KeyEnter);
    term().beforeKey = [this](int) {
        errorShown = true;
        error = windowRow(2);
    };
}

// Takes the hook off and drops an Enter that no pause used, so neither reaches later steps of the
// test.
void ArchiveTest::collectErrorPause() {
    term().beforeKey = nullptr;
    term().keys.clear();
    std::size_t end = error.find_last_not_of(' ');
    std::size_t start = error.find_first_not_of(' ');
    // A row of blanks alone gives npos and so an empty error. With text in columns 2 to 11,
    // counted from 0, substr takes 11 - 2 + 1 = 10 characters.
    error = end == std::string::npos ? std::string() : error.substr(start, end - start + 1);
}

FileRec& ArchiveTest::readHost(const std::string& path, std::string_view catalogName,
                               std::string_view hostName) {
    std::error_code failed;
    auto size = std::filesystem::file_size(path, failed);
    FileRec& file = newArchiveRec(catalogName, failed ? 0 : static_cast<std::int32_t>(size));
    HostFileSource source;
    // EXPECT, not ASSERT, as a gtest ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(source.open(path)) << path;
    armErrorPause();
    // Measured after the open, so that only the reading counts. A negative counter means there is
    // no figure, and bytesRead becomes -1 instead of a false difference.
    std::int64_t before = bytesReadByProcess();
    status = readArchive(file, source, hostName);
    bytesRead = before < 0 ? -1 : bytesReadByProcess() - before;
    collectErrorPause();
    return file;
}

FileRec& ArchiveTest::readBytes(std::string_view bytes, std::string_view catalogName) {
    return readBytes(bytes, catalogName, static_cast<std::int32_t>(bytes.size()));
}

// size goes into the record only; the source holds the bytes as they are, so a test can let the
// two disagree.
FileRec& ArchiveTest::readBytes(std::string_view bytes, std::string_view catalogName,
                                std::int32_t size) {
    FileRec& file = newArchiveRec(catalogName, size);
    MemoryByteSource memory(bytes);
    CountingSource source(memory);
    armErrorPause();
    status = readArchive(file, source);
    collectErrorPause();
    bytesRead = source.delivered;
    return file;
}

std::vector<FileRec*> ArchiveTest::members(const FileRec& archive) {
    std::vector<FileRec*> list;
    for (FileRec* m = archive.firstMember; m; m = m->next)
        list.push_back(m);
    return list;
}

std::vector<std::string> ArchiveTest::descriptionLines(const FileRec& record) {
    std::vector<std::string> lines;
    for (DescLine* line = record.description; line; line = line->next)
        lines.push_back(line->text.str());
    return lines;
}

void ArchiveTest::expectMembers(const FileRec& archive, const std::vector<ExpectedMember>& expected,
                                MemberKind kind) {
    std::vector<FileRec*> got = members(archive);
    // Must be fatal, since the loop indexes expected by the position in got. It leaves only this
    // function; the calling test runs on.
    ASSERT_EQ(got.size(), expected.size()) << archive.name.str();
    for (std::size_t i = 0; i < got.size(); ++i) {
        const FileRec& m = *got[i];
        const ExpectedMember& e = expected[i];
        SCOPED_TRACE(archive.name.str() + " member " + std::to_string(i + 1) + " " + e.name);
        EXPECT_EQ(m.name.str(), e.name);
        EXPECT_EQ(m.size, e.size);
        EXPECT_EQ(m.memberKind, kind);
        EXPECT_EQ(m.state, Added);
        EXPECT_EQ(m.firstMember, nullptr);
        DateTimeParts p = unpackDateTime(m.dateTime);
        // Parts the test leaves open are filled from the member itself and so always match. With
        // second -1, an expected 14:03 against a member of 14:03:10 becomes 14:03:10; hour -1
        // takes over the whole time.
        DateTimeParts want{e.year,
                           e.month,
                           e.day,
                           e.hour < 0 ? p.hour : e.hour,
                           e.hour < 0 ? p.minute : e.minute,
                           e.hour < 0 || e.second < 0 ? p.second : e.second};
        EXPECT_EQ(describeDateTime(m.dateTime), describeDateTime(packDateTime(want)));
    }
}

std::string ArchiveTest::tempDir() {
    // Made on first use; later calls in the same test return the same directory.
    if (!tempDir_)
        tempDir_ = std::make_unique<TempTree>();
    return tempDir_->root();
}

} // namespace velkor
