// The fixture of the Options and Information tests: a clean program in a temporary folder,
// the screen as the user saw it at each key, and scripted key sequences.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/options.h"
#include "support/program_test.h"
#include "ui/frame.h"

namespace velkor {

// An extended key in a script: 0 and its second code.
struct Ext {
    int code;
};

// One step of a key script: a key code, a character, an extended key or typed text.
struct ScriptKey {
    std::vector<int> codes;
    ScriptKey(int code) : codes{code} {}
    ScriptKey(char c) : codes{static_cast<unsigned char>(c)} {}
    ScriptKey(Ext e) : codes{0, e.code} {}
    ScriptKey(const char* text) {
        for (const char* c = text; *c; ++c)
            codes.push_back(static_cast<unsigned char>(*c));
    }
};

class OptionsTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        previous = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("velkor_options_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        shell.optionFileName = "VELK.OPT";
        drawScreenFrame();
        term().beforeKey = [this](int) {
            std::string s;
            for (int row = 1; row <= screen.rows; ++row)
                s += screenRow(row) + "\n";
            screens.push_back(s);
        };
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    // Queues the keys in order.
    void script(std::initializer_list<ScriptKey> steps) {
        for (const ScriptKey& step : steps)
            for (int code : step.codes)
                term().key(code);
    }
    void script(const std::vector<ScriptKey>& steps) {
        for (const ScriptKey& step : steps)
            for (int code : step.codes)
                term().key(code);
    }

    // True when any screen the user answered on showed the text.
    bool everShown(std::string_view text) const {
        for (const std::string& s : screens)
            if (s.find(text) != std::string::npos)
                return true;
        return false;
    }
    int timesShown(std::string_view text) const {
        int n = 0;
        for (const std::string& s : screens)
            n += s.find(text) != std::string::npos;
        return n;
    }

    std::filesystem::path previous;
    std::filesystem::path folder;
    std::vector<std::string> screens;
};

} // namespace velkor
