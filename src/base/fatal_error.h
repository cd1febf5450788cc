// The fatal path, callable from every layer. The shell installs what it does (show the
// message, offer to save, end); until then it ends the process with the message.
#pragma once

#include <string_view>

namespace velkor {

using FatalErrorHandler = void (*)(std::string_view message);

// Installs the handler fatalError calls; the handler must not return.
void setFatalErrorHandler(FatalErrorHandler handler);

// Hands the message to the installed handler. Never returns.
[[noreturn]] void fatalError(std::string_view message);

} // namespace velkor
