// Temporary directory trees for the tests: made fresh, filled by relative paths, removed
// with everything in them (made writable first); and the bytes of host files.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace velkor {

class TempTree {
  public:
    // A new empty directory under the system's temporary folder; throws when none can be made.
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // A file of size bytes (folders on the way are made), modified at the given time.
    void file(const std::string& relative, std::size_t size = 0, std::time_t modified = 0);
    // A file holding exactly bytes (folders on the way are made).
    void write(const std::string& relative, std::string_view bytes);
    void dir(const std::string& relative);
    // Sets the modification time without following a link.
    void touch(const std::string& relative, std::time_t modified);
    void link(const std::string& target, const std::string& relative);
    void remove(const std::string& relative);

  private:
    std::string root_;
};

// Makes folder the current directory for its lifetime and then returns to the one before.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

// The bytes of a host file; empty when it cannot be read.
std::string fileBytes(const std::string& path);
// Writes bytes to a host file, replacing what it held.
void writeFile(const std::string& path, std::string_view bytes);
// The bytes this process has read from files so far (reads of directories not counted), or
// -1 when the system does not tell.
std::int64_t bytesReadByProcess();

} // namespace velkor
