#include "tessary/core/provider/providers/utf8_line_scanner.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QD_LINE_SCANNER_X86 1
#include <immintrin.h>
#endif

namespace qd::tessary {

bool isValidUtf8Scalar(const char* data, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    while (p < end) {
        // Eight ASCII bytes at a time.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        std::uint32_t min;
        std::uint32_t code;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < length) {
            return false;
        }
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        p += length;
    }
    return true;
}

namespace {

// The vector check works on blocks by table lookups on the high and low nibbles of each byte
// and its predecessor (after Keiser and Lemire, "Validating UTF-8 in less than one instruction
// per byte"): each error class is a bit that the three lookups only agree on when the byte pair
// is wrong; longer sequences are checked by where a third or fourth byte must be a continuation.
constexpr std::uint8_t kTooShort = 1 << 0;      // lead byte followed by a lead or ASCII
constexpr std::uint8_t kTooLong = 1 << 1;       // ASCII followed by a continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;     // 11100000 100_____
constexpr std::uint8_t kTooLarge = 1 << 3;      // above U+10FFFF
constexpr std::uint8_t kSurrogate = 1 << 4;     // 11101101 101_____
constexpr std::uint8_t kOverlong2 = 1 << 5;     // 1100000_ 10______
constexpr std::uint8_t kTooLarge1000 = 1 << 6;  // 11110101+ 1000____ and the like
constexpr std::uint8_t kOverlong4 = 1 << 6;     // 11110000 1000____
constexpr std::uint8_t kTwoConts = 1 << 7;      // two continuations where a lead must be
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;
constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
constexpr std::uint8_t kContinuation = kTooLong | kOverlong2 | kTwoConts;

// clang-format off
// By the high nibble of the first byte of a pair.
alignas(16) constexpr std::uint8_t kFirstHigh[16] = {
    kTooLong,  kTooLong,  kTooLong,  kTooLong,  kTooLong,  kTooLong,  kTooLong,  kTooLong,
    kTwoConts, kTwoConts, kTwoConts, kTwoConts,
    kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
// By the low nibble of the first byte.
alignas(16) constexpr std::uint8_t kFirstLow[16] = {
    kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
    kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge | kSurrogate, kLarge, kLarge};
// By the high nibble of the second byte.
alignas(16) constexpr std::uint8_t kSecondHigh[16] = {
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
    kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4, kContinuation | kOverlong3 | kTooLarge,
    kContinuation | kSurrogate | kTooLarge, kContinuation | kSurrogate | kTooLarge,
    kTooShort, kTooShort, kTooShort, kTooShort};
// clang-format on

#ifdef QD_LINE_SCANNER_X86

// Bytes at the end of `p[0, n)` from the last lead byte that may start a sequence going on past it
// (0 to 3). Stopping the blocks there lets them end at a sequence boundary when the bytes are
// well-formed; when they are not, the blocks end inside a sequence, followed by a lead byte, and
// the closing zero block reports it.
std::size_t cutSequence(const unsigned char* p, std::size_t n) {
    if (n >= 1 && p[n - 1] >= 0xC0) {
        return 1;
    }
    if (n >= 2 && p[n - 2] >= 0xE0) {
        return 2;
    }
    if (n >= 3 && p[n - 3] >= 0xF0) {
        return 3;
    }
    return 0;
}

// The kernels below check bytes that begin and end at a sequence boundary and write the offsets of
// their CR and LF bytes, plus `offset`, to `ends` (returning the new count). After the full blocks
// comes a zero-filled block (zeros are ASCII) holding the rest, if any: it also checks that the
// bytes do not end inside a sequence, whether or not a rest is left. Nothing in their loops calls out, so
// tables and state stay in registers; there is no branch for ASCII blocks, which in mixed text would be
// guessed wrong too often to pay. They are compiled for their instruction set and only called when the
// processor has it.

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt,bmi"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt,bmi")
#endif

struct Avx2Tables {
    __m256i firstHigh;
    __m256i firstLow;
    __m256i secondHigh;
    __m256i nibble;
    __m256i third;
    __m256i fourth;
    __m256i high;
    __m256i lf;
    __m256i cr;
};

inline Avx2Tables avx2Tables() {
    return Avx2Tables{
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kFirstHigh))),
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kFirstLow))),
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kSecondHigh))),
        _mm256_set1_epi8(0x0F),
        _mm256_set1_epi8(char(0xE0 - 0x80)),
        _mm256_set1_epi8(char(0xF0 - 0x80)),
        _mm256_set1_epi8(char(0x80)),
        _mm256_set1_epi8('\n'),
        _mm256_set1_epi8('\r')};
}

// The block shifted by N bytes, the last N bytes of the previous block in front.
template <int N>
inline __m256i shiftedIn(__m256i input, __m256i previous) {
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

inline __m256i blockErrors(const Avx2Tables& t, __m256i input, __m256i previous) {
    const __m256i previous1 = shiftedIn<1>(input, previous);
    const __m256i firstHigh =
        _mm256_shuffle_epi8(t.firstHigh, _mm256_and_si256(_mm256_srli_epi16(previous1, 4), t.nibble));
    const __m256i firstLow = _mm256_shuffle_epi8(t.firstLow, _mm256_and_si256(previous1, t.nibble));
    const __m256i secondHigh =
        _mm256_shuffle_epi8(t.secondHigh, _mm256_and_si256(_mm256_srli_epi16(input, 4), t.nibble));
    const __m256i special = _mm256_and_si256(_mm256_and_si256(firstHigh, firstLow), secondHigh);
    // A byte two after a three- or four-byte lead, or three after a four-byte lead, must be a
    // continuation: exactly there the special cases hold kTwoConts, which this cancels.
    const __m256i third = _mm256_subs_epu8(shiftedIn<2>(input, previous), t.third);
    const __m256i fourth = _mm256_subs_epu8(shiftedIn<3>(input, previous), t.fourth);
    return _mm256_xor_si256(_mm256_and_si256(_mm256_or_si256(third, fourth), t.high), special);
}

inline std::uint64_t lineEndBits(const Avx2Tables& t, __m256i a, __m256i b) {
    const auto bits = [&t](__m256i v) {
        return std::uint32_t(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, t.lf), _mm256_cmpeq_epi8(v, t.cr))));
    };
    return bits(a) | (std::uint64_t(bits(b)) << 32);
}

// Writes the offsets of the set bits of a block's line-end mask and returns the new count. Lines
// are long, so a block rarely holds more than two: those two slots are written whatever the mask,
// without a branch to guess wrong, and only counted as far as the mask has bits.
inline std::size_t writeEnds(std::uint32_t* ends, std::size_t count, std::uint64_t mask, std::uint32_t base) {
    constexpr std::uint64_t kGuard = std::uint64_t(1) << 63;  // keeps the count of zero bits defined
    const std::uint64_t second = mask & (mask - 1);
    ends[count] = base + std::uint32_t(__builtin_ctzll(mask | kGuard));
    ends[count + 1] = base + std::uint32_t(__builtin_ctzll(second | kGuard));
    const auto bits = std::size_t(__builtin_popcountll(mask));
    if (bits > 2) [[unlikely]] {
        std::size_t at = count + 2;
        for (std::uint64_t rest = second & (second - 1); rest != 0; rest &= rest - 1) {
            ends[at++] = base + std::uint32_t(__builtin_ctzll(rest));
        }
    }
    return count + bits;
}

std::size_t scanBlocksAvx2(const char* data, std::size_t size, std::uint32_t* ends, std::uint32_t offset,
                           bool& ok) {
    const Avx2Tables t = avx2Tables();
    __m256i error = _mm256_setzero_si256();
    __m256i previous = _mm256_setzero_si256();
    std::size_t count = 0;
    const auto check = [&](const char* block, std::size_t at) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
        count = writeEnds(ends, count, lineEndBits(t, a, b), offset + std::uint32_t(at));
        error = _mm256_or_si256(error, _mm256_or_si256(blockErrors(t, a, previous), blockErrors(t, b, a)));
        previous = b;
    };
    std::size_t at = 0;
    for (; at + 64 <= size; at += 64) {
        check(data + at, at);
    }
    alignas(32) char tail[64] = {};
    std::memcpy(tail, data + at, size - at);
    check(tail, at);
    ok = _mm256_testz_si256(error, error);
    return count;
}

#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,popcnt,bmi"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,popcnt,bmi")
#endif

struct Avx512Tables {
    __m512i firstHigh;
    __m512i firstLow;
    __m512i secondHigh;
    __m512i nibble;
    __m512i third;
    __m512i fourth;
    __m512i high;
    __m512i lf;
    __m512i cr;
};

inline Avx512Tables avx512Tables() {
    return Avx512Tables{
        _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(kFirstHigh))),
        _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(kFirstLow))),
        _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(kSecondHigh))),
        _mm512_set1_epi8(0x0F),
        _mm512_set1_epi8(char(0xE0 - 0x80)),
        _mm512_set1_epi8(char(0xF0 - 0x80)),
        _mm512_set1_epi8(char(0x80)),
        _mm512_set1_epi8('\n'),
        _mm512_set1_epi8('\r')};
}

inline __m512i blockErrors(const Avx512Tables& t, __m512i input, __m512i previous) {
    // The 16 bytes before each 128-bit lane, then the lane shifted by 1, 2 and 3 bytes.
    // (The masked forms avoid GCC's use of an undefined pass-through operand.)
    const __m512i before = _mm512_maskz_alignr_epi32(0xFFFF, input, previous, 12);
    const __m512i previous1 = _mm512_alignr_epi8(input, before, 15);
    const __m512i previous2 = _mm512_alignr_epi8(input, before, 14);
    const __m512i previous3 = _mm512_alignr_epi8(input, before, 13);
    const __m512i firstHigh =
        _mm512_shuffle_epi8(t.firstHigh, _mm512_and_si512(_mm512_srli_epi16(previous1, 4), t.nibble));
    const __m512i firstLow = _mm512_shuffle_epi8(t.firstLow, _mm512_and_si512(previous1, t.nibble));
    const __m512i secondHigh =
        _mm512_shuffle_epi8(t.secondHigh, _mm512_and_si512(_mm512_srli_epi16(input, 4), t.nibble));
    const __m512i special = _mm512_ternarylogic_epi32(firstHigh, firstLow, secondHigh, 0x80);  // a & b & c
    const __m512i must = _mm512_and_si512(
        _mm512_or_si512(_mm512_subs_epu8(previous2, t.third), _mm512_subs_epu8(previous3, t.fourth)), t.high);
    return _mm512_xor_si512(must, special);
}

std::size_t scanBlocksAvx512(const char* data, std::size_t size, std::uint32_t* ends, std::uint32_t offset,
                             bool& ok) {
    const Avx512Tables t = avx512Tables();
    __m512i error = _mm512_setzero_si512();
    __m512i previous = _mm512_setzero_si512();
    std::size_t count = 0;
    const auto check = [&](const char* block, std::size_t at) {
        const __m512i input = _mm512_loadu_si512(block);
        const std::uint64_t mask = _mm512_cmpeq_epi8_mask(input, t.lf) | _mm512_cmpeq_epi8_mask(input, t.cr);
        count = writeEnds(ends, count, mask, offset + std::uint32_t(at));
        error = _mm512_or_si512(error, blockErrors(t, input, previous));
        previous = input;
    };
    std::size_t at = 0;
    for (; at + 64 <= size; at += 64) {
        check(data + at, at);
    }
    alignas(64) char tail[64] = {};
    std::memcpy(tail, data + at, size - at);
    check(tail, at);
    ok = _mm512_test_epi8_mask(error, error) == 0;
    return count;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

}  // namespace

Utf8LineScanner::Simd Utf8LineScanner::bestSimd() {
#ifdef QD_LINE_SCANNER_X86
    // Every processor with AVX2 so far also counts bits (popcnt, bmi); the check costs nothing.
    const bool bits = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
    static const Simd best = !bits || !__builtin_cpu_supports("avx2") ? Simd::None
                             : __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                                 ? Simd::Avx512
                                 : Simd::Avx2;
    return best;
#else
    return Simd::None;
#endif
}

bool Utf8LineScanner::step(unsigned char c) {
    if (need_ > 0) {
        if (c >= low_ && c <= high_) {
            --need_;
            low_ = 0x80;
            high_ = 0xBF;
            return true;
        }
        // The sequence ends unfinished and this byte starts the next one, as the vector pass reads it,
        // so that both leave the same state after malformed input.
        need_ = 0;
        lead(c);
        return false;
    }
    return lead(c);
}

bool Utf8LineScanner::lead(unsigned char c) {
    if (c < 0x80) {
        return true;
    }
    low_ = 0x80;
    high_ = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need_ = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need_ = 2;
        low_ = c == 0xE0 ? 0xA0 : 0x80;   // no over-long forms
        high_ = c == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need_ = 3;
        low_ = c == 0xF0 ? 0x90 : 0x80;
        high_ = c == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return false;
    }
    return true;
}

bool Utf8LineScanner::scanBytes(const unsigned char* p, std::size_t from, std::size_t to) {
    bool ok = true;
    for (std::size_t at = from; at < to; ++at) {
        const unsigned char c = p[at];
        if (c == '\n' || c == '\r') {
            ends_[count_++] = std::uint32_t(at);
        }
        ok = step(c) && ok;
    }
    return ok;
}

bool Utf8LineScanner::scan(const char* data, std::size_t size) {
    if (capacity_ < size + 2) {
        capacity_ = std::max(size + 2, 2 * capacity_);
        ends_ = std::make_unique_for_overwrite<std::uint32_t[]>(capacity_);
    }
    count_ = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    bool ok = true;
    std::size_t at = 0;
    // First the rest of a sequence the previous piece cut, so that the blocks start at a boundary.
    while (at < size && need_ > 0) {
        ok = scanBytes(p, at, at + 1) && ok;
        ++at;
    }
#ifdef QD_LINE_SCANNER_X86
    // Then the rest in blocks, up to a sequence this piece may cut at its end; that sequence is read
    // byte by byte, and the next piece goes on with it.
    if (simd_ != Simd::None && size - at >= 4) {
        const std::size_t blockEnd = size - cutSequence(p + at, size - at);
        if (blockEnd > at) {
            bool blocksOk = true;
            count_ += simd_ == Simd::Avx512 ? scanBlocksAvx512(data + at, blockEnd - at, ends_.get() + count_,
                                                               std::uint32_t(at), blocksOk)
                                            : scanBlocksAvx2(data + at, blockEnd - at, ends_.get() + count_,
                                                             std::uint32_t(at), blocksOk);
            ok = blocksOk && ok;
            at = blockEnd;
        }
    }
#endif
    return scanBytes(p, at, size) && ok;
}

bool isValidUtf8(const char* data, std::size_t size) {
    Utf8LineScanner scanner;
    return scanner.scan(data, size) && scanner.atBoundary();
}

}  // namespace qd::tessary
