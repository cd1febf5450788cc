// The fixture of the editing tests: a small catalogue, scripted keys, and the catalogue
// saved and read back.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/keys.h"
#include "base/text.h"
#include "catalog/catalog_file_records.h"
#include "catalog/catalog_file_support.h"
#include "platform/files/whole_file.h"
#include "support/catalog_builder.h"

namespace velkor {

// Keys as the user types them, built up in order.
struct Keys {
    std::vector<int> codes;
    Keys& text(std::string_view t) {
        for (char c : t)
            codes.push_back(static_cast<unsigned char>(c));
        return *this;
    }
    Keys& key(int code, int times = 1) {
        for (int i = 0; i < times; ++i)
            codes.push_back(code);
        return *this;
    }
    Keys& extended(int code) {
        codes.push_back(0);
        codes.push_back(code);
        return *this;
    }
    Keys& enter(int times = 1) { return key(KeyEnter, times); }
    Keys& esc() { return key(KeyEsc); }
    Keys& shiftTab() { return extended(KeyShiftTab); }
};

class EditTest : public catfile::CatalogFileTest {
  protected:
    // A clean program, as each case of a table needs.
    void freshProgram() {
        tp = &installTestPlatform();
        resetProgram();
    }
    void script(const Keys& k) {
        for (int code : k.codes)
            term().key(code);
    }
    // The catalogue written to a file and read back into an emptied catalogue, then shown
    // as dumpCatalog shows it.
    std::string reloaded() {
        std::string file = path("saved.cat");
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(writeCatalogRecords(fd));
        ::close(fd);
        emptyCatalog();
        fd = openFileForReading(file);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(readCatalogRecords(fd));
        ::close(fd);
        return catfile::dumpCatalog();
    }
    // How many error tones sounded so far.
    int errorTones() const {
        int n = 0;
        for (const auto& tone : tp->sound.tones)
            n += tone.hz == options.errorFrequency ? 1 : 0;
        return n;
    }
    // Every screen row, for looking for a text that must (not) appear.
    static std::string wholeScreen() {
        std::string s;
        for (int row = 1; row <= 25; ++row)
            s += screenRow(row) + "\n";
        return s;
    }
    // Fills the FileTable as the file browser does: each file, then its members.
    static void browseFilesOf(SubdirRec* subdir) {
        catalog.fileTable.clear();
        for (FileRec* f = subdir->firstFile; f; f = f->next) {
            catalog.fileTable.append(f);
            for (FileRec* m = f->firstMember; m; m = m->next)
                catalog.fileTable.append(m);
        }
    }
};

} // namespace velkor

namespace velkor {

// A catalogue entry in short: the name without its padding, "=" and the size, "!" and the
// state when it is not Unchanged, the keywords after " k:" and the description lines
// after " d:" (without the blanks a read catalogue pads the last one with), joined by "," and "/";
// the members of a file follow in brackets.
inline std::string entryText(const FileRec& f) {
    std::string s(trimmedRight(f.name.view()));
    s += "=" + std::to_string(f.size);
    if (f.state != Unchanged)
        s += "!" + std::to_string(static_cast<int>(f.state));
    if (f.memberKind != NotMember)
        s += "#" + std::to_string(static_cast<int>(f.memberKind));
    if (f.keywords) {
        s += " k:";
        for (const KeywordRec* k = f.keywords; k; k = k->next)
            s += std::string(trimmedRight(k->text.view())) + (k->next ? "," : "");
    }
    if (f.description) {
        s += " d:";
        for (const DescLine* d = f.description; d; d = d->next)
            s += std::string(trimmedRight(d->text.view())) + (d->next ? "/" : "");
    }
    if (f.firstMember) {
        s += "(";
        for (const FileRec* m = f.firstMember; m; m = m->next)
            s += entryText(*m) + (m->next ? "," : "");
        s += ")";
    }
    return s;
}

// The entries of a subdirectory's file chain, "|" between them.
inline std::string filesText(const SubdirRec* subdir) {
    std::string s;
    for (const FileRec* f = subdir ? subdir->firstFile : nullptr; f; f = f->next) {
        if (!s.empty())
            s += '|';
        s += entryText(*f);
    }
    return s;
}

// The volumes in table order with their subdirectories and files: "NAME[\A\:F1|F2;\B\:]",
// a subdirectory's state after its path ("\A\!1:") unless left out: a catalogue read back
// has every state Unchanged.
inline std::string volumesText(bool states = true) {
    std::string s;
    for (const VolumeRec* v : catalog.volumeTable) {
        if (!s.empty())
            s += ' ';
        s += trimmedRight(v->name.view());
        s += '[';
        for (const SubdirRec* d = v->firstSubdir; d; d = d->next) {
            s += fullPath(*d);
            if (states && d->state != Unchanged) {
                s += '!';
                s += std::to_string(static_cast<int>(d->state));
            }
            s += ':';
            s += filesText(d);
            if (d->next)
                s += ';';
        }
        s += "]";
    }
    return s;
}

} // namespace velkor
