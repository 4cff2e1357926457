#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace qd::tessary {

// Checks a byte stream that arrives in pieces for well-formed UTF-8 (no over-long forms, no
// surrogates, nothing above U+10FFFF) and finds its line ends, in one pass over each piece.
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

    // Scans the next piece: returns whether it is well-formed after what came before, and
    // leaves the offsets of its CR and LF bytes, in order, in lineEnds().
    bool scan(const char* data, std::size_t size);
    // The line ends of the last piece scanned; valid until the next scan.
    std::span<const std::uint32_t> lineEnds() const { return {ends_.get(), count_}; }

    // The stream may end here: no sequence was cut short.
    bool atBoundary() const { return need_ == 0; }

private:
    // One byte: the next of the sequence in progress, else the start of a new one.
    bool step(unsigned char byte);
    bool lead(unsigned char byte);
    bool scanBytes(const unsigned char* p, std::size_t from, std::size_t to);

    Simd simd_;
    // The sequence in progress: continuation bytes still needed and the range the next one
    // must fall in.
    int need_ = 0;
    unsigned char low_ = 0x80;
    unsigned char high_ = 0xBF;
    // Line-end offsets of the current piece (room for one per byte and two more, left
    // uninitialised: the vector pass writes two slots per block whether or not it uses them).
    std::unique_ptr<std::uint32_t[]> ends_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

// The whole range is well-formed UTF-8.
bool isValidUtf8(const char* data, std::size_t size);

// Byte by byte, for tests that hold the fast pass against it.
bool isValidUtf8Scalar(const char* data, std::size_t size);

}  // namespace qd::tessary
