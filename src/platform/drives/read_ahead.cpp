// Worker threads that list the walk's next directories ahead of it, in the walk's order.
#include "platform/drives/read_ahead.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/drives/host_drives.h"
#include "platform/environment.h"
#include "platform/platform.h"

namespace velkor {

namespace {

// How far the workers may run ahead: enough to keep every core busy across a few wide
// directories, little beside the catalogue itself.
constexpr std::size_t MostDirectoriesAhead = 128;
constexpr std::size_t MostBytesAhead = 2 * 1024 * 1024;
// Workers that stopped for lack of room are woken once the walk has taken this far down, not
// for every directory it takes: a wake-up costs more than listing a small directory.
constexpr std::size_t WakeDirectoriesAhead = MostDirectoriesAhead / 2;
constexpr std::size_t WakeBytesAhead = MostBytesAhead / 2;
constexpr int MostThreads = 8;
// Files the walk will open are read whole up to this size, and kept open above it; what all
// preloaded files ahead hold stays within the bounds below.
constexpr std::size_t PreloadWhole = 256 * 1024;
constexpr std::size_t MostPreloadedBytes = 8 * 1024 * 1024;
constexpr int MostPreloadsOpen = 128;

// Takes the lock, trying for a moment before sleeping on it: it is held for microseconds,
// and a thread put to sleep on it takes longer than that to wake, the walk's above all.
void lockSoon(std::unique_lock<std::mutex>& lock) {
    for (int tries = 0; tries < 1000; ++tries) {
        if (lock.try_lock())
            return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    lock.lock();
}

std::size_t bytesOf(const ListedAhead& listed) {
    std::size_t bytes = listed.dir.names.capacity() + listed.host.capacity() +
                        listed.entries.capacity() * sizeof(DirEntry) +
                        listed.dir.identities.capacity() * sizeof(DirIdentity);
    for (const DirEntry& e : listed.entries)
        bytes += e.longName.capacity();
    return bytes;
}

// The records buffer of a listing holds at least a whole read and is only grown, never
// filled afresh: each thread reads into its own, and only the names go with the listing.
void keepNamesOnly(const HostDirectory& read, HostDirectory& kept) {
    std::size_t end = 0;
    for (std::uint32_t at : read.nameAt)
        end = std::max(end, at + std::strlen(read.names.data() + at) + 1);
    kept.names.assign(read.names.data(), end);
    kept.nameAt = read.nameAt;
    kept.device = read.device;
    kept.inode = read.inode;
    kept.modified = read.modified;
    kept.identities = read.identities;
}

} // namespace

int driveReadThreads() {
    if (Environment* environment = platform().environment) {
        const std::string given = environment->variable("VELKOR_THREADS");
        char* end = nullptr;
        long n = std::strtol(given.c_str(), &end, 10);
        if (!given.empty() && *end == '\0' && n >= 1)
            return static_cast<int>(std::min<long>(n, 64));
    }
    cpu_set_t cores;
    CPU_ZERO(&cores);
    int n = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::clamp(n, 1, MostThreads);
}

ReadAhead::ReadAhead(int threads, dev_t rootDevice, DriveEnters enters, DriveOpensAhead opens)
    : rootDevice_(rootDevice), enters_(std::move(enters)), opens_(std::move(opens)) {
    for (int t = 0; t < threads; ++t)
        workers_.emplace_back([this] {
            pthread_setname_np(pthread_self(), "velkor-read"); // as top and perf show it
            work();
        });
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workReady_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void ReadAhead::start(const std::vector<Pending>& pending) {
    std::lock_guard lock(mutex_);
    const std::size_t n = pending.size();
    for (std::size_t i = 0; i < n; ++i) {
        Place place{static_cast<std::uint32_t>(n - 1 - i)};
        placeOf_[pending[i].dosPath] = place;
        queued_.emplace(std::move(place), pending[i]);
    }
    workReady_.notify_all();
}

ListedAhead ReadAhead::spareListing() {
    if (spares_.empty())
        return ListedAhead{};
    ListedAhead spare = std::move(spares_.back());
    spares_.pop_back();
    return spare;
}

void ReadAhead::keepSpare(ListedAhead& used) {
    if (spares_.size() < 2 * workers_.size() && used.entries.capacity())
        spares_.push_back(std::move(used));
}

void ReadAhead::list(const Task& task, ListedAhead& listed) {
    listed.host = task.host;
    listed.preloaded.clear();
    listed.preloadedBytes = 0;
    static thread_local HostDirectory read;
    ListingWay way;
    way.withDots = true;
    way.onlyDevice = &rootDevice_;
    way.known = &task.identity;
    int directory = -1;
    if (opens_)
        way.keptOpen = &directory;
    listed.code = readHostDirectory(task.host, way, listed.entries, read);
    keepNamesOnly(read, listed.dir);
    if (directory >= 0) {
        preload(directory, task.dosPath, listed);
        close(directory);
    }
    listed.bytes = bytesOf(listed);
}

void ReadAhead::preload(int directory, const std::string& dosPath, ListedAhead& listed) {
    for (std::size_t i = 0; i < listed.entries.size(); ++i) {
        const DirEntry& e = listed.entries[i];
        if ((e.attributes & AttrDirectory) || !opens_(e, listed.dir.longName(i), dosPath))
            continue;
        // Room is taken before the file is read, so that the workers together stay in bounds.
        const auto size = static_cast<std::size_t>(std::max<std::int64_t>(0, e.fullSize));
        const std::size_t wanted = size <= PreloadWhole ? size : 0;
        if (preloadedBytes_.fetch_add(wanted) + wanted > MostPreloadedBytes) {
            preloadedBytes_ -= wanted;
            continue; // the walk opens it itself
        }
        std::size_t read = 0;
        auto source = preloadFile(directory, listed.dir.longName(i).data(), PreloadWhole,
                                  openPreloads_, MostPreloadsOpen, read);
        preloadedBytes_ += read; // what it holds in place of the room taken for it
        preloadedBytes_ -= wanted;
        listed.preloadedBytes += read;
        if (source)
            listed.preloaded.emplace_back(static_cast<std::uint32_t>(i), std::move(source));
    }
}

ReadAhead::Children ReadAhead::childrenOf(const Place& place, const Task& task,
                                          const ListedAhead& listed) const {
    Children children;
    if (listed.code != DriveNoMoreFiles)
        return children;
    std::vector<std::pair<std::size_t, std::string>> entered; // entry and DOS path
    for (std::size_t i = 0; i < listed.entries.size(); ++i) {
        const DirEntry& e = listed.entries[i];
        if (!(e.attributes & AttrDirectory) || e.name.view() == "." || e.name.view() == "..")
            continue;
        std::string child = task.dosPath;
        child += e.name.view();
        child += '\\';
        if (enters_(e, child))
            entered.emplace_back(i, std::move(child));
    }
    // The walk pushes them in listing order and takes the one pushed last first.
    for (std::size_t j = 0; j < entered.size(); ++j) {
        auto& [i, child] = entered[j];
        Place at = place;
        at.push_back(static_cast<std::uint32_t>(entered.size() - 1 - j));
        children.places.emplace(child, at);
        children.tasks.emplace(
            std::move(at), Task{std::move(child), joinHostPath(listed.host, listed.dir.longName(i)),
                                listed.dir.identities[i]});
    }
    return children;
}

std::size_t ReadAhead::queue(Children& children) {
    const std::size_t n = children.tasks.size();
    queued_.merge(children.tasks);
    placeOf_.merge(children.places);
    for (auto& [dosPath, place] : children.places)
        placeOf_[dosPath] = place; // listed again: its new place holds
    return n;
}

// Wakes a worker for each task queued, not every worker for every change.
void ReadAhead::wakeWorkers(std::size_t tasks) {
    if (tasks >= workers_.size())
        workReady_.notify_all();
    else
        for (std::size_t k = 0; k < tasks; ++k)
            workReady_.notify_one();
}

bool ReadAhead::roomAhead() const {
    const std::size_t held = listed_.size() + running_;
    return held == 0 || (held < MostDirectoriesAhead && heldBytes_ < MostBytesAhead);
}

void ReadAhead::work() {
    std::vector<std::map<Place, ListedAhead>::node_type> listedTrash;
    std::vector<std::unordered_map<std::string, Place>::node_type> placeTrash;
    std::unique_lock lock(mutex_);
    for (;;) {
        workReady_.wait(lock, [this] { return stopping_ || (!queued_.empty() && roomAhead()); });
        if (stopping_)
            return;
        listedTrash.swap(listedTrash_);
        placeTrash.swap(placeTrash_);
        auto next = queued_.begin();
        Place place = next->first;
        auto taskNode = queued_.extract(next); // freed once the lock is let go
        Task& task = taskNode.mapped();
        ++running_;
        ListedAhead listed = spareListing();
        lock.unlock();
        listedTrash.clear();
        placeTrash.clear();
        list(task, listed);
        // Worked out before the lock is taken again, so that the walk seldom waits for it.
        Children children = childrenOf(place, task, listed);
        const std::size_t bytes = listed.bytes;
        std::map<Place, ListedAhead> done;
        done.emplace(place, std::move(listed));
        lockSoon(lock);
        --running_;
        if (place < passed_) {
            // The walk went past it: dropped, and nothing below it is read.
            placeOf_.erase(task.dosPath);
            preloadedBytes_ -= done.begin()->second.preloadedBytes;
            continue; // this worker goes on with the next task itself
        }
        const bool awaited = place == passed_;
        // This worker takes one of the new tasks itself.
        const std::size_t queued = queue(children);
        wakeWorkers(queued > 0 ? queued - 1 : 0);
        heldBytes_ += bytes;
        listed_.merge(done);
        if (awaited)
            listedReady_.notify_one();
    }
}

std::size_t ReadAhead::dropPassed(const Place& place) {
    std::size_t dropped = 0;
    while (!queued_.empty() && queued_.begin()->first < place) {
        placeOf_.erase(queued_.begin()->second.dosPath);
        queued_.erase(queued_.begin());
    }
    while (!listed_.empty() && listed_.begin()->first < place) {
        heldBytes_ -= listed_.begin()->second.bytes;
        preloadedBytes_ -= listed_.begin()->second.preloadedBytes;
        listed_.erase(listed_.begin());
        ++dropped;
    }
    return dropped;
}

bool ReadAhead::take(const std::string& dosPath, ListedAhead& listed) {
    listed.preloaded.clear(); // the walk is done with the directory before
    std::unique_lock lock(mutex_, std::defer_lock);
    lockSoon(lock);
    keepSpare(listed);
    auto known = placeOf_.find(dosPath);
    if (known == placeOf_.end())
        return false;
    const Place place = known->second;
    placeTrash_.push_back(placeOf_.extract(known));
    if (place < passed_)
        return false; // dropped when the walk went past it
    passed_ = place;
    const std::size_t room = dropPassed(place) + 1;
    if (auto due = queued_.find(place); due != queued_.end()) {
        // Not started yet: listed here, sooner than waiting for a worker to be free.
        Task task = std::move(due->second);
        queued_.erase(due);
        listed = spareListing();
        lock.unlock();
        list(task, listed);
        preloadedBytes_ -= listed.preloadedBytes; // taken at once
        Children children = childrenOf(place, task, listed);
        lockSoon(lock);
        wakeWorkers(queue(children));
        return true;
    }
    listedReady_.wait(lock, [&] { return listed_.count(place) != 0; });
    auto ready = listed_.find(place);
    heldBytes_ -= ready->second.bytes;
    preloadedBytes_ -= ready->second.preloadedBytes;
    listedTrash_.push_back(listed_.extract(ready));
    listed = std::move(listedTrash_.back().mapped());
    const std::size_t held = listed_.size() + running_;
    if (held <= WakeDirectoriesAhead && heldBytes_ <= WakeBytesAhead)
        wakeWorkers(queued_.size());
    else if (room > 1)
        wakeWorkers(std::min(room - 1, queued_.size())); // what was dropped frees room at once
    return true;
}

} // namespace velkor
