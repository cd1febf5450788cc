// A fixture that runs Update entries over a temporary tree mapped as C:, answering each
// question by what the screen shows.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/options.h"
#include "browse/display_directory.h"
#include "catalog/catalog.h"
#include "support/program_test.h"
#include "support/temp_tree.h"
#include "ui/colors.h"
#include "update/update_entries.h"

namespace velkor {

class UpdateTest : public ProgramTest {
  protected:
    // Text on the screen and the keys typed for it; the first rule whose text shows wins.
    // A rule with several answers gives them in turn and then keeps giving the last.
    struct Rule {
        std::string text;
        std::vector<std::string> answers;
        int used = 0;
    };

    void SetUp() override {
        ProgramTest::SetUp();
        tp->drives.roots['C'] = tree.root();
        tp->drives.labels['C'] = "WORK";
        shell.lastDriveLetter = 'D';
        options.showFilesWhileReading = false;
        term().beforeKey = [this](int) { answer(); };
    }
    void TearDown() override {
        if (!unanswered.empty())
            ADD_FAILURE() << "no answer for the screen:\n" << unanswered;
    }

    // The rules every update needs, after the test's own (added with on()); the directories
    // are shown by display, the browser's unless the test gives its own.
    void run(std::vector<std::string> drives = {"C", "\x1b"},
             const DirectoryDisplay& display = displayDirectory) {
        on("Press [ENTER] to continue - [ESC] to quit", {"\x1b"});
        on("Press [ENTER] to continue", {"\r"});
        on("[ESC]exit", {"\x1b"});
        on("Which drive", drives);
        on("Do you want to change it", {"N"});
        on("include sub-directory", {"Y"});
        on("Will there be any more", {"Y"});
        on("[U]pdate, [R]eplace", {"U"});
        updateEntries(display);
    }
    void on(std::string text, std::vector<std::string> answers) {
        rules.push_back(Rule{std::move(text), std::move(answers)});
    }

    bool showing(const std::string& text) const {
        for (int row = 1; row <= screen.rows; ++row)
            if (screenRowText(row).find(text) != std::string::npos)
                return true;
        return false;
    }
    // The attribute of the first cell of text on the screen, or -1.
    static int attributeOf(const std::string& text) {
        for (int row = 1; row <= screen.rows; ++row) {
            std::size_t at = screenRowText(row).find(text);
            if (at != std::string::npos)
                return screenAttrAt(static_cast<int>(at) + 1, row);
        }
        return -1;
    }
    // Keeps the first notice row (five below the middle) whenever text is on the screen.
    void keepNoticeRow(const std::string& text, std::string& notice) {
        onEachKey = [this, text, &notice] {
            if (showing(text))
                notice = windowRow(shell.middleRow + 5);
        };
    }
    std::string middleText() const {
        std::string row = windowRow(shell.middleRow);
        std::size_t a = row.find_first_not_of(' ');
        std::size_t b = row.find_last_not_of(' ');
        return a == std::string::npos ? std::string() : row.substr(a, b - a + 1);
    }

    VolumeRec* volume(const std::string& name) {
        for (VolumeRec* v : catalog.volumeTable)
            if (v->name.view() == padded<11>(name).view())
                return v;
        return nullptr;
    }
    static std::vector<std::string> paths(const VolumeRec* v) {
        std::vector<std::string> out;
        for (const SubdirRec* s = v->firstSubdir; s; s = s->next)
            out.push_back(fullPath(*s));
        return out;
    }
    static SubdirRec* subdir(const VolumeRec* v, const std::string& path) {
        for (SubdirRec* s = v->firstSubdir; s; s = s->next)
            if (fullPath(*s) == path)
                return s;
        return nullptr;
    }
    // "NAME size" for each file of the subdirectory.
    static std::vector<std::string> files(const SubdirRec* s) {
        std::vector<std::string> out;
        for (const FileRec* f = s ? s->firstFile : nullptr; f; f = f->next) {
            std::string name(f->name.view());
            name.erase(name.find_last_not_of(' ') + 1);
            out.push_back(name + " " + std::to_string(f->size));
        }
        return out;
    }
    static bool allUnchanged() {
        for (const VolumeRec* v : catalog.volumeTable)
            for (const SubdirRec* s = v->firstSubdir; s; s = s->next) {
                if (s->state != Unchanged)
                    return false;
                for (const FileRec* f = s->firstFile; f; f = f->next) {
                    if (f->state != Unchanged)
                        return false;
                    for (const FileRec* m = f->firstMember; m; m = m->next)
                        if (m->state != Unchanged)
                            return false;
                }
            }
        return true;
    }

    TempTree tree;
    std::vector<Rule> rules;
    std::vector<std::string> asked; // the middle row of each question answered
    std::string unanswered;
    std::function<void()> onEachKey; // looks at the screen before each key

  private:
    void answer() {
        if (onEachKey)
            onEachKey();
        if (!term().keys.empty())
            return;
        for (Rule& rule : rules) {
            if (!showing(rule.text))
                continue;
            const std::string& keys = rule.answers[std::min<std::size_t>(
                static_cast<std::size_t>(rule.used), rule.answers.size() - 1)];
            ++rule.used;
            asked.push_back(middleText());
            term().type(keys);
            return;
        }
        for (int row = 1; row <= screen.rows; ++row)
            unanswered += screenRowText(row) + "\n";
    }
};

} // namespace velkor
