// Routes the fatal path of every layer to the handler the shell installs.
#include "base/fatal_error.h"

#include <cstdio>
#include <cstdlib>

namespace velkor {

namespace {
FatalErrorHandler installedHandler = nullptr;
}

void setFatalErrorHandler(FatalErrorHandler handler) {
    installedHandler = handler;
}

void fatalError(std::string_view message) {
    if (installedHandler)
        installedHandler(message);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::abort();
}

} // namespace velkor
