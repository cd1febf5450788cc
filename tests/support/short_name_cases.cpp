/*
 * Asks makeShortNames for the short name of one name at a time, and tries numbered names until two
 * get the same one.
 */
#include "support/short_name_cases.h"

#include <map>
#include <vector>

#include "platform/drives/drive_short_names.h"

namespace velkor {

std::string shortNameOf(const std::string& longName) {
    std::vector<ShortString<12>> names;
    makeShortNames({longName}, names);
    std::string name(names[0].view());
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

std::pair<std::string, std::string> collidingNames(const std::string& stem) {
    std::map<std::string, std::string> seen;
    for (int n = 1000;; ++n) {
        std::string name = stem + std::to_string(n);
        auto [it, fresh] = seen.emplace(shortNameOf(name), name);
        // An existing entry is left unchanged by emplace, so it->second is the earlier name.
        if (!fresh)
            return {it->second, name};
    }
}

} // namespace velkor
