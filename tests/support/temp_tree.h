// A temporary directory tree made for one test and removed after it.
#pragma once

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velkor {

class TempTree {
  public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkor-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        for (auto& p : std::filesystem::recursive_directory_iterator(
                 root_, std::filesystem::directory_options::skip_permission_denied, ec))
            std::filesystem::permissions(p.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }
    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // A file of size bytes (folders on the way are made), modified at the given time.
    void file(const std::string& relative, std::size_t size = 0, std::time_t modified = 0) {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary) << std::string(size, 'x');
        if (modified)
            touch(relative, modified);
    }
    void dir(const std::string& relative) { std::filesystem::create_directories(path(relative)); }
    void touch(const std::string& relative, std::time_t modified) {
        timeval times[2] = {{modified, 0}, {modified, 0}};
        lutimes(path(relative).c_str(), times);
    }
    void link(const std::string& target, const std::string& relative) {
        std::filesystem::create_symlink(target, path(relative));
    }
    void remove(const std::string& relative) { std::filesystem::remove_all(path(relative)); }

  private:
    std::string root_;
};

} // namespace velkor
