// The sample archives and floppies of the tests: the ones a packaged tool makes, made here at
// the first use of their folder, and the other projects' samples, which stay outside the
// repository in ../shared/fixtures (or the folder VELKOR_FIXTURES names).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// The path of a sample made by zip, arc, lha, mkfs.fat and mtools, by its place in the shared
// folder's layout ("archives/zip/normal.zip", "images/labelled.img.gz"); the files of one
// folder are made together into a temporary folder that lives as long as the process. Empty
// when a tool failed.
std::string madeSample(std::string_view relative);
// Every sample made in one of those folders ("archives/zip"), sorted; empty when a tool failed.
std::vector<std::string> madeSamplesIn(std::string_view folder);

// The folder of the other projects' samples (with a trailing slash).
const std::string& sharedSamplesRoot();
// A path below that folder.
std::string sharedSample(std::string_view relative);
// True when the folder is there.
bool haveSharedSamples();
// The one reason given by every test of those samples that skips without them.
extern const char* const SharedSamplesMissing;

// Skips the test when the other projects' samples are not there.
#define SKIP_WITHOUT_SHARED_SAMPLES()                                                              \
    do {                                                                                           \
        if (!::velkor::haveSharedSamples())                                                        \
            GTEST_SKIP() << ::velkor::SharedSamplesMissing;                                        \
    } while (false)

} // namespace velkor
