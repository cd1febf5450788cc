// Directories of a host drive listed ahead of the walk by worker threads, handed to the walk
// in its own order.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/drives.h"
#include "platform/drives/drive_listing.h"
#include "platform/drives/preloaded_file.h"

namespace velkor {

// One directory as the workers listed it: what readHostDirectory gave, and where it lies.
struct ListedAhead {
    int code = DriveNoMoreFiles;
    std::string host;
    std::vector<DirEntry> entries;
    HostDirectory dir;
    // The files the walk will open, opened and read with the directory, by entry.
    std::vector<std::pair<std::uint32_t, std::unique_ptr<PreloadedFile>>> preloaded;
    std::size_t bytes = 0;          // what the listing holds, its preloaded files apart
    std::size_t preloadedBytes = 0; // in its preloaded files, bounded on their own
};

// Lists the directories the walk will read next, and those below them, on worker threads,
// never more than a bounded number of directories and bytes ahead. The walk takes them in its
// order (depth first, the subdirectory listed last first); what it passes over unasked (a
// directory the user left out, one the walk did not enter) is dropped unread. Only the walk's
// thread calls take; the workers stop when the object goes.
class ReadAhead {
  public:
    // enters tells, for an entry of a listed directory and its DOS path, whether the walk
    // reads it; opens, which of its files the walk opens (none when empty). Directories on
    // another device than rootDevice list as empty.
    ReadAhead(int threads, dev_t rootDevice, DriveEnters enters, DriveOpensAhead opens = {});
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead();

    // A directory the walk will read, as its parent's listing found it.
    struct Pending {
        std::string dosPath;
        std::string host;
        DirIdentity identity;
    };
    // The walk's pending directories, the next to be read last.
    void start(const std::vector<Pending>& pending);
    // The listing of dosPath when it was read ahead (or was due to be, and is listed now):
    // true. False when it was never among what the walk would read: the caller lists it.
    // What listed holds before, a listing the walk is done with, goes back to the workers to
    // be filled again: what one thread allocates and another frees costs both of them.
    bool take(const std::string& dosPath, ListedAhead& listed);

  private:
    using Place = std::vector<std::uint32_t>; // the walk's order: a smaller place comes first
    using Task = Pending;

    void work();
    void list(const Task& task, ListedAhead& listed);
    // A listing to fill: a spare one when there is (under the lock).
    ListedAhead spareListing();
    void keepSpare(ListedAhead& used);
    void preload(int directory, const std::string& dosPath, ListedAhead& listed);
    // The subdirectories the walk will read of a directory just listed, in their places after
    // it, made ready to be queued without allocating under the lock.
    struct Children {
        std::map<Place, Task> tasks;
        std::unordered_map<std::string, Place> places;
    };
    Children childrenOf(const Place& place, const Task& task, const ListedAhead& listed) const;
    // Queues them (under the lock); returns how many.
    std::size_t queue(Children& children);
    void wakeWorkers(std::size_t tasks);
    // Returns how many listings it dropped.
    std::size_t dropPassed(const Place& place);
    bool roomAhead() const;

    dev_t rootDevice_;
    DriveEnters enters_;
    DriveOpensAhead opens_;
    // Bytes of preloaded files not yet taken, and the descriptors they hold: bounded apart
    // from the listings, as one directory of archives could fill any bound.
    std::atomic<std::size_t> preloadedBytes_{0};
    OpenPreloads openPreloads_ = std::make_shared<std::atomic<int>>(0);
    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable listedReady_;
    std::map<Place, Task> queued_;
    std::map<Place, ListedAhead> listed_;
    std::vector<ListedAhead> spares_;
    // Nodes the walk is done with, freed by a worker: memory goes back to the thread that
    // made it, and the walk does not wait for that thread's allocator.
    std::vector<std::map<Place, ListedAhead>::node_type> listedTrash_;
    std::vector<std::unordered_map<std::string, Place>::node_type> placeTrash_;
    std::unordered_map<std::string, Place> placeOf_; // queued, being listed or listed
    std::size_t running_ = 0;
    std::size_t heldBytes_ = 0;
    Place passed_; // the place the walk took last: everything before it is never taken
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// The number of threads a drive read uses: VELKOR_THREADS when it is set to a number from 1
// on, else the cores this process may run on, at most 8. 1 lists on the walk's own thread.
int driveReadThreads();

} // namespace velkor
