// The in-memory platform used by the tests.
#include "platform/test_platform.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace velkor {

// Plays scripted keys and keeps what the program shows or types in memory. installTestPlatform
// points platform() at these objects and has to run before testPlatform. Each install starts from
// fresh state.
void TestTerminal::present(const ScreenImage& image) {
    ++presents;
    last = image;
}

int TestTerminal::readKey() {
    // Runs before the empty check, so the hook may still queue the key about to be read; it gets 0
    // at the first key.
    if (beforeKey)
        beforeKey(keysRead);
    if (keys.empty())
        throw OutOfKeys();
    ++keysRead;
    int k = keys.front();
    keys.pop_front();
    return k;
}

void TestTerminal::type(std::string_view text) {
    for (char c : text)
        keys.push_back(static_cast<unsigned char>(c));
}

void TestProcess::typeFile(const std::string& hostPath) {
    typedPaths.push_back(hostPath);
    std::ifstream in(hostPath, std::ios::binary);
    if (hostPath.empty() || !in) {
        typedText += "File not found\n";
        return;
    }
    typedText.append(std::istreambuf_iterator<char>(in), {});
}

static std::unique_ptr<TestPlatform>& holder() {
    static std::unique_ptr<TestPlatform> p;
    return p;
}

TestPlatform& installTestPlatform() {
    // Destroys the previous set, so references from an earlier install no longer hold.
    holder() = std::make_unique<TestPlatform>();
    TestPlatform& t = *holder();
    Platform& p = platform();
    p.terminal = &t.terminal;
    p.sound = &t.sound;
    p.clock = &t.clock;
    p.environment = &t.environment;
    p.drives = &t.drives;
    p.process = &t.process;
    return t;
}

TestPlatform& testPlatform() {
    return *holder();
}

} // namespace velkor
