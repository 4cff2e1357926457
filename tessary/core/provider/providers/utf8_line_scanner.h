#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qd::tessary {

// Checks a byte stream that arrives in pieces for well-formed UTF-8 (no over-long forms, no
// surrogates, nothing above U+10FFFF) and marks its line ends, in one pass over each piece.
// Event-stream bodies are read at network speed, so the pass runs 64 bytes at a time with the
// widest vector instructions the processor has (chosen at run time), byte by byte elsewhere.
// A sequence cut at the end of a piece is judged with the next piece.
class Utf8LineScanner {
public:
    enum class Simd { None, Avx2, Avx512 };
    // The widest kind this processor runs.
    static Simd bestSimd();

    // `simd` must be one the processor runs; tests pick each in turn.
    explicit Utf8LineScanner(Simd simd = bestSimd()) : simd_(simd) {}

    // Scans the next piece. `lineEnds` becomes its line-end bitmap: bit i (word i / 64, bit
    // i % 64) is set when byte i is CR or LF. Returns whether the piece is well-formed after
    // what came before.
    bool scan(const char* data, std::size_t size, std::vector<std::uint64_t>& lineEnds);

    // The stream may end here: no sequence was cut short.
    bool atBoundary() const { return need_ == 0; }

    // The first set bit at or after `from` in the bitmap of a piece of `size` bytes, or `size`.
    static std::size_t nextLineEnd(const std::vector<std::uint64_t>& lineEnds, std::size_t from, std::size_t size) {
        std::size_t word = from / 64;
        if (word >= lineEnds.size()) {
            return size;
        }
        std::uint64_t bits = lineEnds[word] & (~std::uint64_t(0) << (from % 64));
        while (bits == 0) {
            if (++word == lineEnds.size()) {
                return size;
            }
            bits = lineEnds[word];
        }
        const std::size_t end = word * 64 + std::size_t(__builtin_ctzll(bits));
        return end < size ? end : size;
    }

private:
    bool step(unsigned char byte);
    bool scanBytes(const unsigned char* p, std::size_t from, std::size_t to, std::uint64_t* lineEnds);

    Simd simd_;
    // The sequence in progress: continuation bytes still needed and the range the next one
    // must fall in.
    int need_ = 0;
    unsigned char low_ = 0x80;
    unsigned char high_ = 0xBF;
    // Line-end masks of blocks that do not start at the piece's start.
    std::vector<std::uint64_t> blockMasks_;
};

// The whole range is well-formed UTF-8.
bool isValidUtf8(const char* data, std::size_t size);

// Byte by byte, for tests that hold the fast pass against it.
bool isValidUtf8Scalar(const char* data, std::size_t size);

}  // namespace qd::tessary
