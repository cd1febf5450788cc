// Default extension of the description file and the name of its index.
#include "descriptions/description_names.h"

namespace velkor {

namespace {

// Where the first "." of the last component is; npos when it has none.
std::size_t extensionDot(std::string_view name) {
    std::size_t slash = name.find_last_of("\\/");
    std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    return name.find('.', start);
}

} // namespace

std::string withDescriptionExtension(std::string_view name) {
    std::string s(name);
    if (extensionDot(name) == std::string_view::npos)
        s += ".DSC";
    return s;
}

std::string indexFileNameFor(std::string_view descriptionName) {
    std::string s(descriptionName.substr(0, extensionDot(descriptionName)));
    s += ".NDX";
    return s;
}

} // namespace velkor
