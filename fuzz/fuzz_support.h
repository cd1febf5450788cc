// What the fuzz targets share: a clean program on the test platform, memory files.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalog/catalog.h"
#include "shell/options.h"

namespace velkor {

// Default options and an empty catalogue; the readers need no terminal.
inline void fuzzSetUp() {
    resetShellState();
    emptyCatalog();
}

// A file in memory holding the bytes, positioned at its start.
inline int fuzzMemoryFile(const std::uint8_t* data, std::size_t size) {
    int fd = memfd_create("input", 0);
    if (fd < 0)
        std::abort();
    for (std::size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// The whole contents of a memory file.
inline std::string fuzzFileBytes(int fd) {
    std::string bytes;
    lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

} // namespace velkor
