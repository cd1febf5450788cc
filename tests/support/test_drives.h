// The drives the tests use: letters mapped onto temporary directories and listed as the real
// drives list them, with labels, space and failures set by the test.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives/host_drives.h"

namespace velkor {

class TestDrives : public HostDrives {
  public:
    int driveCount() override;
    std::string driveRoot(char letter) override;
    int findVolumeLabel(char letter, std::string& label) override;
    int listDirectory(char letter, std::string_view dosPath,
                      std::vector<DirEntry>& entries) override;
    std::string diskIdentity(char letter) override {
        auto found = identities.find(letter);
        return found == identities.end() ? std::string() : found->second;
    }
    std::int64_t diskFree(char) override { return freeBytes; }
    std::int64_t diskSize(char) override { return totalBytes; }
    const std::vector<std::string>& mapWarnings() override { return warnings; }

    // Host directory of each letter; with none mapped the machine has A: to C:.
    std::map<char, std::string> roots;
    // Label of a letter in the listing form; a letter without one has no label.
    std::map<char, std::string> labels;
    // A result code findVolumeLabel gives for the letter instead.
    std::map<char, int> labelCodes;
    // The disk identity of a letter; a letter without one has none.
    std::map<char, std::string> identities;
    // A code listDirectory gives instead of listing, keyed "C:\SUB\".
    std::map<std::string, int> listingCodes;
    std::int64_t freeBytes = 1000000;
    std::int64_t totalBytes = 5000000;
    std::vector<std::string> warnings;
    int listings = 0; // listDirectory calls, failed ones too
};

} // namespace velkor
