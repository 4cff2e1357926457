#pragma once

#include <sys/resource.h>

namespace qd::test {

// The most memory the process has held in RAM so far (its peak resident set), in bytes.
inline long long peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;  // Linux reports KiB
}

}  // namespace qd::test
