// Handing a listing's text to the print file or the printer.
#include "browse/list_output.h"

#include <cerrno>
#include <unistd.h>

#include "base/text.h"
#include "platform/files/whole_file.h"
#include "platform/printer.h"
#include "ui/screen.h"

namespace velkor {

void flushListOutput(ListOutput& out) {
    // The printer may wait for its command: what the screen says is shown meanwhile.
    if (out.printer)
        flushScreen(true);
    if (!out.failed && !out.buffer.empty()) {
        if (out.withoutControls)
            out.buffer = velkor::withoutControls(out.buffer, "\t\r\n\f", !out.utf8);
        bool written = out.printer ? out.printer->write(out.buffer) : writeAll(out.fd, out.buffer);
        out.failed = !written;
    }
    out.buffer.clear();
}

void putLongNameText(ListOutput& out, std::string_view longName) {
    if (out.utf8)
        out.buffer.append(longName);
    else
        out.buffer.append(utf8ToCp437Shown(longName));
    if (out.buffer.size() >= (std::size_t{1} << 16))
        flushListOutput(out);
}

bool closeListOutput(ListOutput& out) {
    flushListOutput(out);
    bool closed = true;
    if (out.printer) {
        flushScreen(true);
        closed = out.printer->close();
    } else if (out.fd >= 0)
        closed = ::close(out.fd) == 0;
    out.printer = nullptr;
    out.fd = -1;
    bool written = !out.failed && closed;
    out.failed = false;
    return written;
}

} // namespace velkor
