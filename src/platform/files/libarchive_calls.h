// libarchive, loaded when the first archive that needs it is read rather than when the
// program starts: the library and the ten it brings cost every run a few milliseconds, and
// most runs meet no tar, 7z, RAR, CAB, cpio, ISO or xar. Its headers still give the types and
// constants.
#pragma once

#include <archive.h>
#include <archive_entry.h>

namespace velkor {

// The functions of libarchive the program calls, each looked up once by its own name.
struct LibarchiveCalls {
    decltype(&::archive_read_new) archive_read_new;
    decltype(&::archive_read_free) archive_read_free;
    decltype(&::archive_read_support_filter_all) archive_read_support_filter_all;
    decltype(&::archive_read_support_format_tar) archive_read_support_format_tar;
    decltype(&::archive_read_support_format_gnutar) archive_read_support_format_gnutar;
    decltype(&::archive_read_support_format_7zip) archive_read_support_format_7zip;
    decltype(&::archive_read_support_format_rar) archive_read_support_format_rar;
    decltype(&::archive_read_support_format_rar5) archive_read_support_format_rar5;
    decltype(&::archive_read_support_format_cab) archive_read_support_format_cab;
    decltype(&::archive_read_support_format_cpio) archive_read_support_format_cpio;
    decltype(&::archive_read_support_format_iso9660) archive_read_support_format_iso9660;
    decltype(&::archive_read_support_format_xar) archive_read_support_format_xar;
    decltype(&::archive_read_support_format_empty) archive_read_support_format_empty;
    decltype(&::archive_read_set_read_callback) archive_read_set_read_callback;
    decltype(&::archive_read_set_seek_callback) archive_read_set_seek_callback;
    decltype(&::archive_read_set_skip_callback) archive_read_set_skip_callback;
    decltype(&::archive_read_set_callback_data) archive_read_set_callback_data;
    decltype(&::archive_read_open1) archive_read_open1;
    decltype(&::archive_read_next_header) archive_read_next_header;
    decltype(&::archive_filter_bytes) archive_filter_bytes;
    decltype(&::archive_error_string) archive_error_string;
    decltype(&::archive_entry_filetype) archive_entry_filetype;
    decltype(&::archive_entry_hardlink) archive_entry_hardlink;
    decltype(&::archive_entry_pathname) archive_entry_pathname;
    decltype(&::archive_entry_pathname_utf8) archive_entry_pathname_utf8;
    decltype(&::archive_entry_size) archive_entry_size;
    decltype(&::archive_entry_size_is_set) archive_entry_size_is_set;
    decltype(&::archive_entry_mtime) archive_entry_mtime;
    decltype(&::archive_entry_mtime_is_set) archive_entry_mtime_is_set;
};

// libarchive's functions, or nullptr when the library or one of them cannot be found: then
// no archive that needs it can be read. The first call loads libarchive.so.13 (else
// libarchive.so), once for the process and from any thread; it stays loaded. When
// VELKOR_LIBARCHIVE is set at that first call, it names the library file to load instead,
// which lets the tests run the program as if libarchive were missing.
const LibarchiveCalls* libarchiveCalls();

} // namespace velkor
