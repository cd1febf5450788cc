// Tones on the PC speaker of a Linux virtual console; elsewhere the bell and silent waits.
#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <initializer_list>

#include <curses.h>

#include "platform/sound.h"
#include "platform/terminal/real_terminal.h"
#include "platform/terminal/terminal_restore.h"

namespace velkor {

namespace {

// The speaker's timer runs at 1,193,180 Hz; a tone is that divided by its frequency.
constexpr long SpeakerClock = 1193180;

bool speakerWorks(int fd) {
    return fd >= 0 && ioctl(fd, KIOCSOUND, 0) == 0;
}

// The first console that takes the speaker ioctl: the terminal itself when it is a virtual
// console, else the foreground console when it may be opened.
int openSpeaker() {
    for (int fd : {STDOUT_FILENO, STDIN_FILENO})
        if (isatty(fd) && speakerWorks(fd))
            return fd;
    for (const char* name : {"/dev/tty0", "/dev/console"}) {
        int fd = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Only when the program runs on that console: a tone on another seat's speaker
        // would not be heard here.
        if (speakerWorks(fd) && isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, KDGKBTYPE) >= 0)
            return fd;
        close(fd);
    }
    return -1;
}

void sleepMs(int ms) {
    if (ms <= 0)
        return;
    struct timespec wait {
        ms / 1000, (ms % 1000) * 1000000L
    };
    struct timespec left {};
    while (nanosleep(&wait, &left) != 0 && errno == EINTR)
        wait = left;
}

class ConsoleSound : public Sound {
  public:
    void tone(int hz, int ms) override {
        int fd = speaker();
        if (fd >= 0 && hz > 18) {
            setSoundingSpeaker(fd);
            ioctl(fd, KIOCSOUND, static_cast<int>(SpeakerClock / hz));
        }
        sleepMs(ms);
        if (fd >= 0) {
            ioctl(fd, KIOCSOUND, 0);
            setSoundingSpeaker(-1);
        }
    }
    void pause(int ms) override { sleepMs(ms); }
    void bell() override { beep(); }
    bool canPlayTones() override { return speaker() >= 0; }

  private:
    int speaker() {
        if (!probed_) {
            fd_ = openSpeaker();
            probed_ = true;
        }
        return fd_;
    }
    bool probed_ = false;
    int fd_ = -1;
};

} // namespace

Sound& consoleSound() {
    static ConsoleSound s;
    return s;
}

} // namespace velkor
