// Viewing a catalogued file: the drive question, the host file, the viewer and its end.
#include "edit/view_file.h"

#include <cctype>
#include <memory>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "platform/drives.h"
#include "platform/drives/host_files.h"
#include "platform/files/byte_source.h"
#include "platform/files/private_copy.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/questions.h"

namespace velkor {

namespace {

std::string upperCased(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool isBuiltInType(std::string_view viewer) {
    return upperCased(viewer).find("COMMAND.COM") != std::string::npos;
}

// Esc, or the drive letter in upper case.
int askDrive() {
    askAtMiddle("Which drive is it on");
    for (;;) {
        int key = readKeyWithPrompt();
        if (key == 0) {
            // The second code of an extended key is no answer either.
            readKeyRaw();
            continue;
        }
        if (key == KeyEsc)
            return KeyEsc;
        int upper = key < 256 ? std::toupper(key) : key;
        if (upper >= 'A' && upper <= std::toupper(shell.lastDriveLetter))
            return upper;
    }
}

// The file on the host, found through the drive's listings; a file inside a disk image as
// a private copy; else the catalogued path as the host has it, or as catalogued, so that the
// viewer reports what is missing.
std::string hostFileOf(char drive, const SubdirRec& subdir, const FileRec& file,
                       PrivateCopy& copy) {
    std::string dosPath = fullPath(subdir);
    std::string name(trimmedRight(file.name.view()));
    std::string host = hostPathOf(drive, dosPath, name);
    if (!host.empty())
        return host;
    if (std::unique_ptr<ByteSource> inImage = openFile(drive, dosPath, name);
        inImage && copy.make(*inImage, name))
        return copy.path();
    std::string catalogued = std::string(1, drive) + ":" + dosPath + name;
    host = resolveHostPath(catalogued);
    return host.empty() ? catalogued : host;
}

int showOnTerminal(std::string_view viewer, const std::string& host) {
    if (isBuiltInType(viewer)) {
        typeHostFile(host);
        return 0;
    }
    std::vector<std::string> argv = viewerArguments(viewer, host);
    // With no viewer named the path would be run as the program.
    if (argv.size() < 2)
        return ProcessNotFound;
    // The field upper-cases what is typed; the program is found as typed file names are.
    if (std::string program = findProgram(argv[0]); !program.empty())
        argv[0] = program;
    return runProgram(argv);
}

void reportEnd(int code) {
    if (code == 0)
        return;
    if (code == ProcessNotFound)
        reportError("Couldn't find " + options.viewerProgram.str());
    else if (code == ProcessNoMemory)
        reportError("Not enough memory");
    else
        reportError("I don't know what happened");
}

} // namespace

std::vector<std::string> viewerArguments(std::string_view viewer, const std::string& hostPath) {
    std::vector<std::string> argv;
    std::size_t at = 0;
    while (at < viewer.size()) {
        std::size_t start = viewer.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = viewer.find(' ', start);
        if (end == std::string_view::npos)
            end = viewer.size();
        argv.emplace_back(viewer.substr(start, end - start));
        at = end;
    }
    argv.push_back(hostPath);
    return argv;
}

void viewFile(const SubdirRec& subdir, const FileRec& file) {
    if (file.memberKind != NotMember) {
        reportError("Can't type a member of another file");
        return;
    }
    int drive = askDrive();
    if (drive == KeyEsc)
        return;
    drawScreenFrame();
    PrivateCopy copy; // removed when the viewer is done
    std::string host = hostFileOf(static_cast<char>(drive), subdir, file, copy);
    Terminal* terminal = platform().terminal;
    if (terminal)
        terminal->suspend();
    int code = showOnTerminal(options.viewerProgram.view(), host);
    if (code == 0)
        waitForPlainEnter();
    if (terminal)
        terminal->resume();
    reportEnd(code);
}

} // namespace velkor
