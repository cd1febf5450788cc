// Reading and writing the option file, and the dialogue when it cannot be opened.
#include "shell/option_file.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "base/options.h"
#include "platform/drives/host_files.h"
#include "platform/files/whole_file.h"
#include "shell/first_run_setup.h"
#include "shell/lifecycle.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/questions.h"

namespace velkor {

namespace {

constexpr char EndOfFileMark = 0x1A; // old editors end text files with Ctrl+Z

// Reads option file text the way a text file of lines is read: line by line, or number by
// number across line ends.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {
        std::size_t mark = text_.find(EndOfFileMark);
        if (mark != std::string_view::npos)
            text_ = text_.substr(0, mark);
    }

    // The rest of the current line, at most max characters, then on to the next line.
    std::string line(std::size_t max) {
        std::size_t end = lineEnd();
        std::string s(text_.substr(pos_, std::min(end - pos_, max)));
        pos_ = end;
        skipLine();
        return s;
    }

    // The first character of the line (0 on an empty or missing line), then the next line.
    char firstCharacter() {
        char c = pos_ < lineEnd() ? text_[pos_] : 0;
        skipLine();
        return c;
    }

    // Skips blanks, tabs and line ends, then takes the characters up to the next blank or
    // line end as an integer; at the end of the text the number is 0. Higher bits than the
    // field holds are dropped by the caller, so the value is kept modulo 2^32 here.
    std::uint32_t number() {
        while (pos_ < text_.size() && isSpace(text_[pos_]))
            ++pos_;
        std::size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_]))
            ++pos_;
        std::string_view token = text_.substr(start, pos_ - start);
        if (token.empty())
            return 0;
        std::uint32_t value = 0;
        std::size_t i = 0;
        bool negative = token[0] == '-';
        if (token[0] == '-' || token[0] == '+')
            ++i;
        if (i == token.size())
            failed = true;
        for (; i < token.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(token[i]))) {
                failed = true;
                return 0;
            }
            value = value * 10 + static_cast<std::uint32_t>(token[i] - '0');
        }
        return negative ? 0u - value : value;
    }

    // True when no line is left.
    bool atEnd() const { return pos_ >= text_.size(); }

    // On past the end of the current line (its LF, with the CR before it if there is one).
    void skipLine() {
        std::size_t lf = text_.find('\n', pos_);
        pos_ = lf == std::string_view::npos ? text_.size() : lf + 1;
    }

    bool failed = false;

  private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // Where the current line's text ends: at its CR LF, or its LF alone.
    std::size_t lineEnd() const {
        std::size_t lf = text_.find('\n', pos_);
        if (lf == std::string_view::npos)
            lf = text_.size();
        if (lf > pos_ && text_[lf - 1] == '\r')
            return lf - 1;
        return lf;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

template <typename T> T narrow(std::uint32_t v) {
    return static_cast<T>(v);
}

void mendScreenLines() {
    // No screen can be drawn with these; the setup itself never stores them.
    if (options.screenLines < 14 || options.screenLines > 50)
        options.screenLines = 25;
}

std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Enter on the warning: another name is asked for; Esc keeps the old one.
void askOptionFileName() {
    std::string name = shell.optionFileName.str();
    name.resize(67, ' ');
    showScreenMessage("Option file?");
    int key = 0;
    editField(7, shell.middleRow + 2, EditJustifyLeft | EditUpperCase, name, key);
    shell.optionFileName = trimmed(name);
}

} // namespace

bool parseOptionFile(std::string_view text) {
    LineReader r(text);
    Options& o = options;
    o.catalogFileName = r.line(67);
    o.descriptionFileName = r.line(67);
    o.viewerProgram = r.line(67);
    o.volumeLineFormat = r.line(59);
    o.subdirLineFormat = r.line(59);
    o.fileLineFormat = r.line(59);
    o.graphicsDriver = narrow<std::int16_t>(r.number());
    o.textMode = narrow<std::uint16_t>(r.number());
    o.screenLines = narrow<std::uint8_t>(r.number());
    r.skipLine();
    for (auto& entry : o.colorTable) {
        entry = narrow<std::uint8_t>(r.number());
        r.skipLine();
    }
    o.promptFrequency = narrow<std::int16_t>(r.number());
    o.promptLength = narrow<std::int16_t>(r.number());
    o.errorFrequency = narrow<std::int16_t>(r.number());
    o.errorLength = narrow<std::int16_t>(r.number());
    r.skipLine();
    for (bool* flag :
         {&o.snowCheck, &o.directVideo, &o.includeHiddenFiles, &o.includeHiddenSubdirs,
          &o.showFilesWhileReading, &o.listZipContents, &o.listArcContents, &o.listPakContents,
          &o.listZooContents, &o.listLzhContents, &o.listLbrContents,
          &o.alwaysUpdateArchiveContents, &o.readArchiveDescriptions, &o.loadCatalogAtStartup})
        *flag = r.firstCharacter() == 'T';
    // Added after the others: a file written before it has no such line and lists them.
    o.listOtherArchiveContents = r.atEnd() || r.firstCharacter() == 'T';
    mendScreenLines();
    return !r.failed;
}

std::string formatOptionFile() {
    const Options& o = options;
    std::string out;
    auto line = [&out](std::string_view text) {
        out.append(text);
        out.append("\r\n");
    };
    auto number = [&line](long value) { line(std::to_string(value)); };
    line(o.catalogFileName);
    line(o.descriptionFileName);
    line(o.viewerProgram);
    line(o.volumeLineFormat);
    line(o.subdirLineFormat);
    line(o.fileLineFormat);
    number(o.graphicsDriver);
    number(o.textMode);
    number(o.screenLines);
    for (std::uint8_t entry : o.colorTable)
        number(entry);
    number(o.promptFrequency);
    number(o.promptLength);
    number(o.errorFrequency);
    number(o.errorLength);
    for (bool flag :
         {o.snowCheck, o.directVideo, o.includeHiddenFiles, o.includeHiddenSubdirs,
          o.showFilesWhileReading, o.listZipContents, o.listArcContents, o.listPakContents,
          o.listZooContents, o.listLzhContents, o.listLbrContents, o.alwaysUpdateArchiveContents,
          o.readArchiveDescriptions, o.loadCatalogAtStartup, o.listOtherArchiveContents})
        line(flag ? "TRUE" : "FALSE");
    return out;
}

void readOptionFile() {
    for (;;) {
        std::string text;
        WholeFileRead result = readWholeFile(resolveHostPath(shell.optionFileName.view()), text);
        if (result == WholeFileRead::CannotOpen) {
            if (warnAndAskEsc("Could not open " + shell.optionFileName.str() +
                              " - [ESC] to create default file.")) {
                firstRunSetup();
                writeOptionFile();
                return;
            }
            askOptionFileName();
            continue;
        }
        bool ok = result == WholeFileRead::Ok && parseOptionFile(text);
        if (!ok)
            fatalError("Error reading " + shell.optionFileName.str());
        return;
    }
}

void writeOptionFile() {
    if (!writeWholeFile(resolveHostPath(shell.optionFileName.view()), formatOptionFile()))
        reportError("Could not write option file.");
}

} // namespace velkor
