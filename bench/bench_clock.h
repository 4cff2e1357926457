#pragma once

#include <ctime>

namespace qd::bench {

// CPU time of the calling thread in nanoseconds. Ratios of single-threaded work read off it stay
// true while the machine is busy with other work; reading it is a system call.
inline double threadCpuNanos() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

}  // namespace qd::bench
