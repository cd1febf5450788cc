// Reading archives in tests: the fixtures, archives made by the real tools, and the members
// that came out, with the message the reading showed and the bytes it took.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archives/archive_contents.h"
#include "catalog/catalog.h"
#include "platform/files/byte_source.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"
#include "support/sample_files.h"
#include "support/temp_tree.h"

namespace velkor {

// A sample archive by its place under the shared fixtures ("archives/zip/normal.zip"): the
// other projects' samples (under public/) from that folder, the rest made by the tools.
std::string fixturePath(std::string_view relative);
// True when a program of that name is on the PATH.
bool haveTool(const std::string& name);
// Runs a shell command in dir; true for exit code 0.
bool runIn(const std::string& dir, const std::string& command);

// One member as the test expects it; second -1 when the listing gives only minutes, hour -1
// when only the date is compared.
struct ExpectedMember {
    std::string name; // as catalogued: 12 characters, blank-padded
    std::int32_t size;
    int year, month, day, hour, minute, second;
};

// The packed date and time of a member as a readable text, for failure messages.
std::string describeDateTime(PackedDateTime d);

// A byte source that counts the bytes it hands on from another.
class CountingSource final : public ByteSource {
  public:
    explicit CountingSource(ByteSource& inner) : inner_(inner) {}
    std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) override;
    std::int64_t size() const override { return inner_.size(); }
    std::int64_t delivered = 0;

  private:
    ByteSource& inner_;
};

// Reading archives the way the drive scan reads them: readArchive (update/archive_members.h)
// over a byte source.
class ArchiveTest : public ProgramTest {
  protected:
    void TearDown() override;
    // Reads the host file as the archive named catalogName (its size from the file); the
    // warning shown (row 2 when the Enter of the error pause was read) ends up in error, the
    // bytes taken from the file (read ahead included) in bytesRead. hostName is the long name
    // the listing would give (empty: the catalogue name).
    FileRec& readHost(const std::string& path, std::string_view catalogName,
                      std::string_view hostName = {});
    // The same for bytes in memory, with size the directory's size of the file; bytesRead
    // counts the bytes the readers took.
    FileRec& readBytes(std::string_view bytes, std::string_view catalogName);
    FileRec& readBytes(std::string_view bytes, std::string_view catalogName, std::int32_t size);
    // The members of the archive in chain order.
    static std::vector<FileRec*> members(const FileRec& archive);
    // The description lines of a record.
    static std::vector<std::string> descriptionLines(const FileRec& record);
    // Compares the member chain with the expected members, in order.
    static void expectMembers(const FileRec& archive, const std::vector<ExpectedMember>& expected,
                              MemberKind kind);
    // A temporary directory, removed at the end of the test.
    std::string tempDir();

    std::string error; // the warning row of the last reading's error, or empty
    bool errorShown = false;
    std::int64_t bytesRead = 0;                      // by the last reading
    ArchiveStatus status = ArchiveStatus::NotListed; // of the last reading

  private:
    FileRec& newArchiveRec(std::string_view catalogName, std::int32_t size);
    void armErrorPause();
    void collectErrorPause();
    std::vector<FileRec*> archives_;
    std::unique_ptr<TempTree> tempDir_;
};

} // namespace velkor
