// Writes option files for tests that start the real program: a valid file means the
// program starts straight at its title screen, without the first-run setup.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace velkor {

// The 38 values of an option file, in the order of its lines. The defaults are the
// built-in settings with the colour table on a colour screen of 25 rows.
struct TestOptionFile {
    std::string catalogFileName = "VELK.CAT";
    std::string descriptionFileName = "VELK10.DSC";
    std::string viewerProgram = "COMMAND.COM";
    std::string volumeLineFormat = "V U r f";
    std::string subdirLineFormat = "V S";
    std::string fileLineFormat = "Fs d L V T";
    int graphicsDriver = 2;
    int textMode = 3;
    int screenLines = 25;
    std::array<int, 11> colorTable = {0x71, 0x38, 0x28, 0x4F, 0x1E, 0x17,
                                      0xCF, 0x1E, 0x3F, 0x1E, 0x71};
    int promptFrequency = 200;
    int promptLength = 5;
    int errorFrequency = 500;
    int errorLength = 200;
    bool snowCheck = false;
    bool directVideo = false;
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
};

// The file text: 38 lines, each ended by CR LF.
std::string optionFileText(const TestOptionFile& values = {});
// Writes the text to the path (VELK.OPT in a test folder, usually); true on success.
bool writeTestOptionFile(const std::filesystem::path& path, const TestOptionFile& values = {});

} // namespace velkor
