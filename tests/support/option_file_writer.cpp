// Option files for tests, line by line as the program reads them.
#include "support/option_file_writer.h"

#include <fstream>

namespace velkor {

namespace {

void line(std::string& out, const std::string& text) {
    out += text + "\r\n";
}
void line(std::string& out, int value) {
    line(out, std::to_string(value));
}
void flag(std::string& out, bool value) {
    line(out, value ? "TRUE" : "FALSE");
}

} // namespace

// The lines carry no names, so a value is known only by its position and the order here must stay
// as it is: 6 texts, 3 screen numbers, 11 colours, 4 sound numbers and 14 flags make 38.
std::string optionFileText(const TestOptionFile& v) {
    std::string out;
    line(out, v.catalogFileName);
    line(out, v.descriptionFileName);
    line(out, v.viewerProgram);
    line(out, v.volumeLineFormat);
    line(out, v.subdirLineFormat);
    line(out, v.fileLineFormat);
    line(out, v.graphicsDriver);
    line(out, v.textMode);
    line(out, v.screenLines);
    for (int c : v.colorTable)
        line(out, c);
    line(out, v.promptFrequency);
    line(out, v.promptLength);
    line(out, v.errorFrequency);
    line(out, v.errorLength);
    for (bool b :
         {v.snowCheck, v.directVideo, v.includeHiddenFiles, v.includeHiddenSubdirs,
          v.showFilesWhileReading, v.listZipContents, v.listArcContents, v.listPakContents,
          v.listZooContents, v.listLzhContents, v.listLbrContents, v.alwaysUpdateArchiveContents,
          v.readArchiveDescriptions, v.loadCatalogAtStartup})
        flag(out, b);
    return out;
}

bool writeTestOptionFile(const std::filesystem::path& path, const TestOptionFile& values) {
    // Binary mode keeps the CR LF pairs as built, and an older, longer file leaves no tail behind.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << optionFileText(values);
    // Flushing first brings a late write error into the result; a file that could not be opened
    // gives false here too.
    return static_cast<bool>(file.flush());
}

} // namespace velkor
