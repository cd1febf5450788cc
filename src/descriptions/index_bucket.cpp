// Which of the 676 index buckets a name falls in.
#include "descriptions/index_bucket.h"

namespace velkor {

int indexBucket(std::string_view name) {
    int c1 = name.size() > 0 ? static_cast<unsigned char>(name[0]) : ' ';
    int c2 = name.size() > 1 ? static_cast<unsigned char>(name[1]) : ' ';
    int l = c1 - 'A';
    int m = c2 - ('A' - 1);
    if (m > 26) {
        m = 26;
    } else if (m < 1) {
        l -= 1;
        m = 26;
    }
    if (l < 0)
        return 0;
    if (l > 25)
        return IndexBuckets;
    return l * 26 + m;
}

} // namespace velkor
