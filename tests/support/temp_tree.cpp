// Temporary trees made and removed for the tests, and whole host files read and written.
#include "support/temp_tree.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace velkor {

namespace fs = std::filesystem;

TempTree::TempTree() {
    std::string pattern = (fs::temp_directory_path() / "velkor-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer that
    // ends in a NUL.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a temporary directory from " + pattern);
    root_ = buffer.data();
}

TempTree::~TempTree() {
    // A test may have taken permissions away; give them back so that everything goes.
    std::error_code ec;
    // The root comes first, as the walk could not open it otherwise. Each folder below is likewise
    // opened up before the iterator steps into it.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& p :
         fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec))
        fs::permissions(p.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

void TempTree::file(const std::string& relative, std::size_t size, std::time_t modified) {
    write(relative, std::string(size, 'x'));
    // Zero means "leave the time of writing", so this cannot date a file to the epoch itself.
    if (modified)
        touch(relative, modified);
}

void TempTree::write(const std::string& relative, std::string_view bytes) {
    fs::create_directories(fs::path(path(relative)).parent_path());
    writeFile(path(relative), bytes);
}

void TempTree::dir(const std::string& relative) {
    fs::create_directories(path(relative));
}

void TempTree::touch(const std::string& relative, std::time_t modified) {
    // The first entry is the access time, the second the modification time; both get whole
    // seconds.
    timeval times[2] = {{modified, 0}, {modified, 0}};
    lutimes(path(relative).c_str(), times);
}

void TempTree::link(const std::string& target, const std::string& relative) {
    // The target is stored as given and not looked up in the tree.
    fs::create_symlink(target, path(relative));
}

void TempTree::remove(const std::string& relative) {
    fs::remove_all(path(relative));
}

CurrentFolder::CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    // The error code keeps a vanished folder from throwing out of the destructor.
    std::error_code ec;
    fs::current_path(previous_, ec);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::int64_t bytesReadByProcess() {
    std::ifstream io("/proc/self/io");
    std::string field;
    std::int64_t value = 0;
    // The file is made of pairs such as "rchar: 1234", so a name and a number are read in turn
    // until the wanted name appears.
    while (io >> field >> value)
        if (field == "rchar:")
            return value;
    return -1;
}

} // namespace velkor
