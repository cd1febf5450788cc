// Names typed in file-name fields, matched against the case-sensitive files of this machine.
#include "platform/drives/host_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/platform.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool entryExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The name of the entry of dir that is component, exactly or else ignoring case (the first
// in byte order, so the choice does not depend on the order the directory lists in); empty
// when there is none.
std::string matchIn(const fs::path& dir, const std::string& component) {
    if (entryExists(dir / component))
        return component;
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    if (ec)
        return {};
    std::vector<std::string> matches;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        if (equalIgnoringCase(name, component))
            matches.push_back(name);
    }
    if (matches.empty())
        return {};
    return *std::min_element(matches.begin(), matches.end());
}

bool isProgram(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string resolveHostPath(std::string_view name) {
    fs::path resolved;
    std::string_view rest = name;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        std::string root = driveRoot(static_cast<char>(std::toupper(rest[0])));
        if (root.empty())
            return {}; // a drive that is not mapped: nothing can be opened on it
        resolved = root;
        rest.remove_prefix(2);
    } else if (!rest.empty() && isSeparator(rest.front())) {
        resolved = "/";
    }
    bool matching = true; // once a component is missing, the rest cannot exist either
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        std::string component(rest.substr(start, end - start));
        start = end + 1;
        if (component.empty())
            continue;
        if (matching && component != "." && component != "..") {
            std::string found = matchIn(resolved, component);
            if (found.empty())
                matching = false;
            else
                component = found;
        }
        resolved /= component;
    }
    return resolved.string();
}

std::string findProgram(std::string_view name) {
    if (name.empty())
        return {};
    bool hasPath =
        name.find_first_of("/\\") != std::string_view::npos || (name.size() >= 2 && name[1] == ':');
    if (hasPath) {
        std::string resolved = resolveHostPath(name);
        return isProgram(resolved) ? resolved : std::string();
    }
    std::string path;
    if (Environment* env = platform().environment)
        path = env->variable("PATH");
    if (path.empty())
        path = "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find(':', start), path.size());
        fs::path dir = end == start ? fs::path(".") : fs::path(path.substr(start, end - start));
        start = end + 1;
        std::string found = matchIn(dir, std::string(name));
        if (!found.empty() && isProgram((dir / found).string()))
            return (dir / found).string();
    }
    return {};
}

} // namespace velkor
