// A private copy of a file that has no host file of its own (one inside a disk image), for
// a program that needs a path: made in a folder only this user may enter, removed after.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

class ByteSource;

class PrivateCopy {
  public:
    PrivateCopy() = default;
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    // Removes the copy and its folder.
    ~PrivateCopy();

    // Copies every byte of source into a new private folder under the name given (its
    // catalogued name, so that a viewer can tell the kind); false, with nothing left, when
    // the copy could not be made.
    bool make(ByteSource& source, std::string_view name);
    // The copy's host path; empty before make succeeded.
    const std::string& path() const { return path_; }

  private:
    std::string folder_;
    std::string path_;
};

} // namespace velkor
