// The settings record and the run-time values of the shell. Written by shell (start-up,
// option file) and options (the dialogues); read everywhere.
#pragma once

#include <array>
#include <cstdint>

#include "base/short_string.h"

namespace velkor {

struct Options {
    ShortString<67> catalogFileName;
    ShortString<67> descriptionFileName;
    ShortString<67> viewerProgram;
    ShortString<59> volumeLineFormat;
    ShortString<59> subdirLineFormat;
    ShortString<59> fileLineFormat;
    std::int16_t promptFrequency = 0;
    std::int16_t promptLength = 0;
    std::int16_t errorFrequency = 0;
    std::int16_t errorLength = 0;
    std::array<std::uint8_t, 11> colorTable{};
    std::int16_t graphicsDriver = 0;
    std::uint16_t textMode = 3;
    std::uint8_t screenLines = 25;
    bool directVideo = false;
    bool snowCheck = false;
    bool includeHiddenFiles = false;
    bool includeHiddenSubdirs = false;
    bool showFilesWhileReading = true;
    bool listZipContents = true;
    bool listArcContents = true;
    bool listPakContents = true;
    bool listZooContents = true;
    bool listLzhContents = true;
    bool listLbrContents = true;
    bool alwaysUpdateArchiveContents = false;
    bool readArchiveDescriptions = false;
    bool loadCatalogAtStartup = false;
    // tar, 7z, RAR, CAB, cpio, ISO and xar, read through libarchive.
    bool listOtherArchiveContents = true;
};

extern Options options;

// Run-time values of the shell; none is saved.
struct ShellState {
    ShortString<67> optionFileName;
    ShortString<67> printFileName;
    char lastDriveLetter = 'C';
    std::uint8_t middleRow = 12;
    bool quitRequested = false;
    bool catalogChanged = false;
};

extern ShellState shell;

} // namespace velkor
