// Test implementations of the platform seams: scripted keys, an in-memory screen,
// recorded tones, a settable clock and an exit that throws instead of ending the process.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "platform/terminal.h"
#include "platform/test_drives.h"

namespace velkor {

// Thrown when a test asks for a key it did not script: the test fails at once.
struct OutOfKeys : std::runtime_error {
    OutOfKeys() : std::runtime_error("the test ran out of scripted keys") {}
};

// Thrown instead of ending the process.
struct ProgramEnded {
    int code;
};

class TestTerminal : public Terminal {
  public:
    void begin() override { began = true; }
    void end() override { ended = true; }
    void present(const ScreenImage& image) override;
    int readKey() override;
    bool keyWaiting() override { return !keys.empty(); }
    int terminalRows() override { return rows; }
    int terminalColors() override { return colors; }
    void suspend() override { ++suspends; }
    void resume() override { ++resumes; }
    // Hands out acceptRows once, as the real terminal does after Esc on its size notice.
    int acceptedRows() override {
        int r = acceptRows;
        acceptRows = 0;
        return r;
    }

    // Scripting: plain characters as typed, extended keys as 0 and their code.
    void type(std::string_view text);
    void key(int code) { keys.push_back(code); }
    void extended(int code) {
        keys.push_back(0);
        keys.push_back(code);
    }

    std::deque<int> keys;
    // Called before each key is handed out, with the number of keys read so far; the
    // screen buffer then shows what the user sees at that key.
    std::function<void(int)> beforeKey;
    int keysRead = 0;
    int presents = 0;
    int rows = 25;
    int colors = 256;
    int suspends = 0;
    int resumes = 0;
    int acceptRows = 0;
    bool began = false;
    bool ended = false;
    ScreenImage last;
};

struct ToneRecord {
    int hz; // 0 for a silent pause, -1 for the bell
    int ms;
};

class TestSound : public Sound {
  public:
    void tone(int hz, int ms) override {
        if (beforeTone)
            beforeTone(hz);
        tones.push_back({hz, ms});
    }
    void pause(int ms) override {
        if (beforeTone)
            beforeTone(0);
        tones.push_back({0, ms});
    }
    // Called as each tone starts: the screen then shows what the user sees with it.
    std::function<void(int)> beforeTone;
    void bell() override { tones.push_back({-1, 0}); }
    bool canPlayTones() override { return speaker; }
    std::vector<ToneRecord> tones;
    bool speaker = true;
};

class TestClock : public Clock {
  public:
    LocalTime now() override { return time; }
    LocalTime time{1989, 5, 7, 14, 3, 10};
};

class TestEnvironment : public Environment {
  public:
    const std::vector<std::string>& arguments() override { return args; }
    std::string variable(const std::string& name) override {
        auto it = vars.find(name);
        return it == vars.end() ? std::string() : it->second;
    }
    [[noreturn]] void exitProcess(int code) override { throw ProgramEnded{code}; }
    std::vector<std::string> args;
    std::map<std::string, std::string> vars;
};

// Records every program run and every file typed; a run gives code, or what onRun gives.
class TestProcess : public Process {
  public:
    int run(const std::vector<std::string>& argv) override {
        runs.push_back(argv);
        return onRun ? onRun(argv) : code;
    }
    void typeFile(const std::string& hostPath) override;
    void waitForEnter() override { ++enterWaits; }
    std::function<int(const std::vector<std::string>&)> onRun;
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> typedPaths;
    std::string typedText; // the bytes typeFile wrote, "File not found\n" for a missing file
    int code = 0;
    int enterWaits = 0;
};

// The test seams, owned here; installTestPlatform() makes fresh ones current.
struct TestPlatform {
    TestTerminal terminal;
    TestSound sound;
    TestClock clock;
    TestEnvironment environment;
    TestDrives drives;
    TestProcess process;
};

TestPlatform& installTestPlatform();
TestPlatform& testPlatform();

} // namespace velkor
