// The dates of a listing by the quarter hour are those of the C library, in zones with
// summer time, half and three-quarter hour offsets, and across their changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/drives/drive_listing.h"
#include "platform/drives/listed_times.h"

namespace velkor {

namespace {

class ZoneSetting {
  public:
    explicit ZoneSetting(const char* zone) {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz, had_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneSetting() {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::string saved_;
    bool had_ = false;
};

TEST(ListedTimes, SameAsTheCLibraryInEveryZone) {
    const char* zones[] = {"UTC",
                           "Europe/Berlin",
                           "America/St_Johns",
                           "Asia/Kathmandu",
                           "Australia/Lord_Howe",
                           "Pacific/Chatham",
                           "America/Sao_Paulo"};
    // Around summer-time changes of several years, and the ends of the range kept.
    std::vector<std::time_t> times = {0, 315532799, 315532800, 4354819199, 4354819200};
    for (std::time_t base : {1616893200L, 1635642000L, 1680397200L, 1696089600L, 1554555600L})
        for (std::time_t step = -7200; step <= 7200; step += 599)
            times.push_back(base + step);
    for (const char* zone : zones) {
        ZoneSetting setting(zone);
        forgetListedTimes();
        for (int pass = 0; pass < 2; ++pass) // the second from what the first remembered
            for (std::time_t t : times)
                EXPECT_EQ(listedFileTime(t).value, packedFileTime(t).value) << zone << " " << t;
    }
    forgetListedTimes();
}

} // namespace

} // namespace velkor
