// The record checks, the sort and the index positions of a description file.
#include "descriptions/build_index.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "descriptions/description_run.h"

namespace velkor {

namespace {

// Turns the raw bytes of a description file into checked records, sorted records and index
// positions, working on views so that no record is copied until the sorted text is built.
// Checking, sorting and indexing split the bytes the same way at each LF, and checking and sorting
// share one name comparison, so the order produced by the sort is the order the check accepts.
// Positions are only meaningful for bytes that passed the check, since the index relies on sorted
// records of full length.
constexpr std::size_t MinimumRecord = RecordNameWidth + RecordInfoWidth;

// Each record's bytes, up to and including its LF (the last may lack one).
std::vector<std::string_view> splitRecords(std::string_view bytes) {
    std::vector<std::string_view> records;
    while (!bytes.empty()) {
        // The LF stays in the record, so the record lengths add up to the input size and can be
        // summed into file offsets. The views point into the caller's bytes, which must outlive
        // them.
        std::size_t lf = bytes.find('\n');
        std::size_t length = lf == std::string_view::npos ? bytes.size() : lf + 1;
        records.push_back(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return records;
}

int compareRecordNames(std::string_view a, std::string_view b) {
    std::size_t n = std::min({a.size(), b.size(), RecordNameWidth});
    int c = std::memcmp(a.data(), b.data(), n);
    if (c != 0)
        return c;
    // Equal up to the shorter name: the shorter one sorts first, so a record of 2 bytes gives 2 -
    // 11 = -9 against a full one that begins with the same bytes.
    return static_cast<int>(std::min(a.size(), RecordNameWidth)) -
           static_cast<int>(std::min(b.size(), RecordNameWidth));
}

std::string shownName(std::string_view record) {
    std::string name(record.substr(0, RecordNameWidth));
    return "\"" + name + "\"";
}

} // namespace

RecordProblem checkDescriptionRecords(std::string_view bytes, bool inOrder) {
    if (bytes.size() > 0xFFFFFFFFull)
        return {1, "the file is larger than 4 GiB, which the index cannot address"};
    std::string_view previous;
    int line = 0;
    for (std::string_view record : splitRecords(bytes)) {
        ++line;
        if (record.size() < 2 || record.substr(record.size() - 2) != "\r\n")
            return {line, "the record does not end with CR LF"};
        // The line end is not counted, so the shortest usable record is 23 + 2 = 25 bytes.
        // Checking this before the order means that the names compared below are always complete.
        if (record.size() - 2 < MinimumRecord)
            return {line, "the record is shorter than its 23 characters of name, six "
                          "characters and date"};
        if (inOrder && !previous.empty() && compareRecordNames(previous, record) > 0)
            return {line, "the record " + shownName(record) + " is out of order: it comes after " +
                              shownName(previous)};
        previous = record;
    }
    return {};
}

std::string sortedDescriptionRecords(std::string_view bytes) {
    std::vector<std::string_view> records = splitRecords(bytes);
    std::stable_sort(records.begin(), records.end(), [](std::string_view a, std::string_view b) {
        return compareRecordNames(a, b) < 0;
    });
    std::string sorted;
    sorted.reserve(bytes.size() + 2);
    for (std::string_view record : records) {
        sorted += record;
        // A last record without its line end gets one, or it would run into the next.
        if (sorted.back() != '\n')
            sorted += "\r\n";
    }
    return sorted;
}

std::array<std::uint32_t, IndexBuckets> indexPositions(std::string_view bytes) {
    std::array<std::int64_t, IndexBuckets + 2> first;
    first.fill(-1);
    std::int64_t lastStart = 0;
    std::int64_t offset = 0;
    for (std::string_view record : splitRecords(bytes)) {
        int bucket = indexBucket(record.substr(0, 2));
        // Only the first record of a bucket sets its offset; -1 marks a bucket without records.
        if (first[static_cast<std::size_t>(bucket)] < 0)
            first[static_cast<std::size_t>(bucket)] = offset;
        lastStart = offset;
        offset += static_cast<std::int64_t>(record.size());
    }
    std::array<std::uint32_t, IndexBuckets> positions{};
    std::int64_t next = lastStart;
    // Going backwards lets an empty bucket take the start of the next filled one. With records at
    // 0 (bucket 1), 40 and 80 (both bucket 3), buckets 676 to 4 get 80, buckets 3 and 2 get 40 and
    // bucket 1 gets 0.
    for (int k = IndexBuckets; k >= 1; --k) {
        std::int64_t start = first[static_cast<std::size_t>(k)];
        if (start >= 0)
            next = start;
        positions[static_cast<std::size_t>(k - 1)] = static_cast<std::uint32_t>(next);
    }
    return positions;
}

std::string indexFileBytes(const std::array<std::uint32_t, IndexBuckets>& positions) {
    std::string bytes;
    bytes.reserve(IndexFileSize);
    for (std::uint32_t p : positions)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((p >> shift) & 0xFF);
    return bytes;
}

} // namespace velkor
