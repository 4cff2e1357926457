#include "tessary/core/office/huge_pages.h"

#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace qd::tessary {

void adviseHugePages(void* data, qsizetype bytes) {
#ifdef Q_OS_LINUX
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    if (bytes < qsizetype(2 * kHugePage)) {
        return;
    }
    // Only whole huge pages inside the buffer: the advice must not reach memory of others.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end =
        (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(bytes)) & ~(kHugePage - 1);
    if (end > begin) {
        // Advice only: where it is refused, the buffer is filled the usual way.
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

}  // namespace qd::tessary
