// Loading libarchive with dlopen on first use.
#include "platform/files/libarchive_calls.h"

#include <dlfcn.h>

#include <cstdlib>
#include <optional>

namespace velkor {

namespace {

// Turns a library opened at run time into a table of typed function pointers. The first call of
// libarchiveCalls runs load, which opens the library, fills each slot through lookUp and leaves
// the outcome in a static; later calls return that same outcome, so a failed load is not tried
// again. The table is handed out only when complete, so callers check one pointer rather than each
// slot.
template <typename Function> bool lookUp(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

// RTLD_LOCAL: the library's symbols serve these pointers only, never the resolution of
// anything loaded after it.
void* openLibrary() {
    // When the variable is set, its library is the only one tried: if it does not open, the names
    // below are no fallback.
    if (const char* given = std::getenv("VELKOR_LIBARCHIVE"))
        return dlopen(given, RTLD_NOW | RTLD_LOCAL);
    void* library = dlopen("libarchive.so.13", RTLD_NOW | RTLD_LOCAL);
    return library ? library : dlopen("libarchive.so", RTLD_NOW | RTLD_LOCAL);
}

std::optional<LibarchiveCalls> load() {
    void* library = openLibrary();
    if (!library)
        return std::nullopt;
    LibarchiveCalls c{};
    bool found = true;
// One token gives both the symbol's name and the slot, so they cannot differ. lookUp stands left
// of &&, so it runs even after a miss, and a later hit cannot turn found back to true.
#define VELKOR_LOOK_UP(function) found = lookUp(library, #function, c.function) && found
    VELKOR_LOOK_UP(archive_read_new);
    VELKOR_LOOK_UP(archive_read_free);
    VELKOR_LOOK_UP(archive_read_support_filter_all);
    VELKOR_LOOK_UP(archive_read_support_format_tar);
    VELKOR_LOOK_UP(archive_read_support_format_gnutar);
    VELKOR_LOOK_UP(archive_read_support_format_7zip);
    VELKOR_LOOK_UP(archive_read_support_format_rar);
    VELKOR_LOOK_UP(archive_read_support_format_rar5);
    VELKOR_LOOK_UP(archive_read_support_format_cab);
    VELKOR_LOOK_UP(archive_read_support_format_cpio);
    VELKOR_LOOK_UP(archive_read_support_format_iso9660);
    VELKOR_LOOK_UP(archive_read_support_format_xar);
    VELKOR_LOOK_UP(archive_read_support_format_empty);
    VELKOR_LOOK_UP(archive_read_set_read_callback);
    VELKOR_LOOK_UP(archive_read_set_seek_callback);
    VELKOR_LOOK_UP(archive_read_set_skip_callback);
    VELKOR_LOOK_UP(archive_read_set_callback_data);
    VELKOR_LOOK_UP(archive_read_open1);
    VELKOR_LOOK_UP(archive_read_next_header);
    VELKOR_LOOK_UP(archive_filter_bytes);
    VELKOR_LOOK_UP(archive_error_string);
    VELKOR_LOOK_UP(archive_entry_filetype);
    VELKOR_LOOK_UP(archive_entry_hardlink);
    VELKOR_LOOK_UP(archive_entry_pathname);
    VELKOR_LOOK_UP(archive_entry_pathname_utf8);
    VELKOR_LOOK_UP(archive_entry_size);
    VELKOR_LOOK_UP(archive_entry_size_is_set);
    VELKOR_LOOK_UP(archive_entry_mtime);
    VELKOR_LOOK_UP(archive_entry_mtime_is_set);
#undef VELKOR_LOOK_UP
    // One missing function rejects the whole library; the pointers already found would dangle
    // after dlclose, so the table is dropped too.
    if (!found) {
        dlclose(library);
        return std::nullopt;
    }
    // The library is deliberately left open here: the pointers in c hold only while it stays
    // loaded.
    return c;
}

} // namespace

const LibarchiveCalls* libarchiveCalls() {
    // A function-local static: C++ makes its one initialisation safe between threads.
    static const std::optional<LibarchiveCalls> calls = load();
    return calls ? &*calls : nullptr;
}

} // namespace velkor
