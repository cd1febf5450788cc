// Running the image tools and reading their listings for the image drive tests.
#include "platform/images/image_test_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "base/packed_date_time.h"

namespace velkor {

// Runs shell commands and turns the text printed by mdir and minfo into values a test can compare
// with a drive's answers. Commands go through runCommand, which folds stderr into the returned
// text; runTool and toolsInstalled judge its result. The parsers work on such text and share no
// state, while asMdir puts a drive's entry into the same MdirEntry form. An exit code of -1 means
// that the shell could not be started or did not exit normally.
std::string runCommand(const std::string& command, int* exitCode) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        if (exitCode)
            *exitCode = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int status = pclose(pipe);
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

bool runTool(const std::string& command, std::string* failure) {
    int code = 0;
    std::string output = runCommand(command, &code);
    if (code != 0 && failure)
        *failure = command + ":\n" + output;
    return code == 0;
}

// The shell prints "missing" when the PATH, /usr/sbin and /sbin all lack the program; one program
// that is missing makes the whole answer false.
bool toolsInstalled(std::initializer_list<const char*> programs) {
    for (const char* p : programs)
        if (runCommand(std::string("command -v ") + p +
                       " >/dev/null || "
                       "test -x /usr/sbin/" +
                       p + " || test -x /sbin/" + p + " || echo missing")
                .find("missing") != std::string::npos)
            return false;
    return true;
}

std::string shellQuoted(const std::string& text) {
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

namespace {

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.pop_back();
    std::size_t start = s.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : s.substr(start);
}

bool isDate(const std::string& s) {
    return s.size() == 10 && s[4] == '-' && s[7] == '-';
}

} // namespace

std::vector<MdirEntry> parseMdirEntries(const std::string& output) {
    std::vector<MdirEntry> entries;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // Entries have fixed columns: the name in 0 to 7, a blank at 8, the extension in 9 to 11.
        // Headings start with a blank or with "Directory for".
        if (line.size() < 24 || line[8] != ' ' || line.rfind("Directory for", 0) == 0 ||
            line[0] == ' ')
            continue;
        std::istringstream rest(line.substr(12));
        std::string sizeOrDir, date, time;
        rest >> sizeOrDir >> date >> time;
        // This also drops summary lines that happen to fit the columns, before stoll could throw
        // on their text.
        if (!isDate(date))
            continue;
        MdirEntry e;
        std::string base = trimmed(line.substr(0, 8));
        std::string extension = trimmed(line.substr(9, 3));
        e.name = extension.empty() ? base : base + "." + extension;
        for (char& c : e.name)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        e.directory = sizeOrDir == "<DIR>";
        if (!e.directory)
            e.size = std::stoll(sizeOrDir);
        e.date = date;
        e.time = time;
        entries.push_back(e);
    }
    return entries;
}

std::string mdirLabel(const std::string& output) {
    const std::string is = " Volume in drive : is ";
    std::size_t at = output.find(is);
    if (at == std::string::npos)
        return std::string();
    std::size_t end = output.find('\n', at);
    // With no newline after the label, end is npos and the count becomes huge; substr then stops
    // at the end of the text.
    std::string label = output.substr(at + is.size(), end - at - is.size());
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    return label;
}

std::int64_t mdirFreeBytes(const std::string& output) {
    std::size_t at = output.rfind(" bytes free");
    if (at == std::string::npos)
        return -1;
    // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the text.
    std::size_t start = output.rfind('\n', at) + 1;
    std::string digits;
    // Taking digits alone joins grouped figures: "1 457 664" gives 1457664.
    for (std::size_t i = start; i < at; ++i)
        if (output[i] >= '0' && output[i] <= '9')
            digits += output[i];
    return digits.empty() ? -1 : std::stoll(digits);
}

std::int64_t minfoTotalBytes(const std::string& output) {
    auto field = [&](const std::string& name) -> std::int64_t {
        std::size_t at = output.find("\n" + name + ": ");
        if (at == std::string::npos)
            return 0;
        // The 3 covers the newline before the name and the colon and blank after it.
        return std::stoll(output.substr(at + name.size() + 3));
    };
    const std::int64_t sectorBytes = field("sector size");
    const std::int64_t perCluster = field("cluster size");
    // A volume whose sector count does not fit the small field has 0 there and its count in the
    // big one.
    const std::int64_t sectors = field("small size") ? field("small size") : field("big size");
    std::int64_t perFat = field("sectors per fat");
    if (std::size_t big = output.find("Big fatlen="); perFat == 0 && big != std::string::npos)
        perFat = std::stoll(output.substr(big + 11));
    // Rounded up to whole sectors: 224 slots of 32 bytes are 7168 bytes, or 14 sectors of 512.
    const std::int64_t rootSectors =
        (field("max available root directory slots") * 32 + sectorBytes - 1) / sectorBytes;
    const std::int64_t data =
        sectors - field("reserved (boot) sectors") - field("fats") * perFat - rootSectors;
    // Dividing first drops sectors that do not fill a cluster. A 1440 KB floppy has 2880 - 1 - 2 *
    // 9 - 14 = 2847 sectors, so 1457664 bytes.
    return data / perCluster * perCluster * sectorBytes;
}

MdirEntry asMdir(const DirEntry& e) {
    MdirEntry m;
    m.name = e.name.str();
    m.directory = (e.attributes & AttrDirectory) != 0;
    m.size = e.size;
    DateTimeParts p = unpackDateTime(e.dateTime);
    char date[16], time[8];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.year, p.month, p.day);
    std::snprintf(time, sizeof time, "%d:%02d", p.hour, p.minute);
    m.date = date;
    m.time = time;
    return m;
}

} // namespace velkor
