// What the program takes from its environment beyond the seam itself.
#include "platform/environment.h"

#include "platform/platform.h"

namespace velkor {

// Answers two questions from environment variables, read through the platform seam at every call;
// when there is no environment, each answer falls back to a fixed default.
std::string commandInterpreter() {
    std::string comspec;
    if (platform().environment)
        comspec = platform().environment->variable("COMSPEC");
    return comspec.empty() ? std::string("COMMAND.COM") : comspec;
}

bool localeIsUtf8() {
    if (!platform().environment)
        return false;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        std::string value = platform().environment->variable(name);
        // The first variable with a value decides alone: LC_ALL=C gives false even when LANG is
        // en_US.UTF-8.
        if (value.empty())
            continue;
        for (char& c : value)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return value.find("utf-8") != std::string::npos || value.find("utf8") != std::string::npos;
    }
    return false;
}

} // namespace velkor
