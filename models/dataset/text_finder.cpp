#include "models/dataset/text_finder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define QD_TEXT_FINDER_AVX2 1
#endif

namespace qd::models {

namespace {

bool middleEquals(const char16_t* at, const char16_t* needle, qsizetype n) {
    return n <= 2 || std::memcmp(at + 1, needle + 1, std::size_t(n - 2) * sizeof(char16_t)) == 0;
}

#if defined(QD_TEXT_FINDER_AVX2)
// Sixteen units at a time where the processor has AVX2: the same filter on first and last unit.
// Returns the match's offset or -1; `i` ends where the wider scan stopped.
__attribute__((target("avx2"))) qsizetype scanWide(const char16_t* h, qsizetype len, const char16_t* nd,
                                                   qsizetype n, qsizetype& i) {
    const __m256i firsts = _mm256_set1_epi16(short(nd[0]));
    const __m256i lasts = _mm256_set1_epi16(short(nd[n - 1]));
    for (; i + n - 1 + 16 <= len; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + n - 1));
        unsigned mask = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi16(a, firsts), _mm256_cmpeq_epi16(b, lasts))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            if (middleEquals(h + at, nd, n)) {
                return at;
            }
            mask &= ~(3u << bit);
        }
    }
    return -1;
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

qsizetype TextFinder::indexIn(QStringView haystack, qsizetype from) const {
    const qsizetype n = needle_.size();
    if (from < 0 || from > haystack.size()) {
        return -1;
    }
    if (n == 0) {
        return from;
    }
    const qsizetype len = haystack.size() - from;
    if (len < n) {
        return -1;
    }
    const char16_t* h = haystack.utf16() + from;
    const char16_t* nd = QStringView(needle_).utf16();
    const char16_t first = nd[0];
    const char16_t last = nd[n - 1];
    qsizetype i = 0;
#if defined(QD_TEXT_FINDER_AVX2)
    if (len >= n - 1 + 16 && hasAvx2()) {
        const qsizetype at = scanWide(h, len, nd, n, i);
        if (at >= 0) {
            return from + at;
        }
    }
#endif
#if defined(__SSE2__)
    const __m128i firsts = _mm_set1_epi16(short(first));
    const __m128i lasts = _mm_set1_epi16(short(last));
    for (; i + n - 1 + 8 <= len; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + n - 1));
        unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, firsts), _mm_cmpeq_epi16(b, lasts))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            if (middleEquals(h + at, nd, n)) {
                return from + at;
            }
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i + n <= len; ++i) {
        if (h[i] == first && h[i + n - 1] == last && middleEquals(h + i, nd, n)) {
            return from + i;
        }
    }
    return -1;
}

}  // namespace qd::models
