#include "tessary/core/provider/providers/utf8_line_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace qd::tessary {
namespace {

struct StreamVerdict {
    std::vector<bool> pieces;  // the verdict on each piece
    bool atBoundary = true;
    std::vector<std::uint32_t> lineEnds;

    bool valid() const {
        for (bool piece : pieces) {
            if (!piece) {
                return false;
            }
        }
        return atBoundary;
    }
};

// The kinds this processor runs, each checked in turn.
std::vector<Utf8LineScanner::Simd> simdKinds() {
    std::vector<Utf8LineScanner::Simd> kinds{Utf8LineScanner::Simd::None};
    if (Utf8LineScanner::bestSimd() != Utf8LineScanner::Simd::None) {
        kinds.push_back(Utf8LineScanner::Simd::Avx2);
    }
    if (Utf8LineScanner::bestSimd() == Utf8LineScanner::Simd::Avx512) {
        kinds.push_back(Utf8LineScanner::Simd::Avx512);
    }
    return kinds;
}

StreamVerdict scanPieces(const std::string& text, const std::vector<std::size_t>& sizes,
                         Utf8LineScanner::Simd simd) {
    Utf8LineScanner scanner(simd);
    StreamVerdict verdict;
    std::size_t at = 0;
    for (std::size_t i = 0; at < text.size(); ++i) {
        const std::size_t n = std::min(sizes[i % sizes.size()], text.size() - at);
        verdict.pieces.push_back(scanner.scan(text.data() + at, n));
        for (const std::uint32_t end : scanner.lineEnds()) {
            verdict.lineEnds.push_back(std::uint32_t(at) + end);
        }
        at += n;
    }
    verdict.atBoundary = scanner.atBoundary();
    return verdict;
}

std::vector<std::uint32_t> naiveLineEnds(const std::string& text) {
    std::vector<std::uint32_t> ends;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            ends.push_back(std::uint32_t(i));
        }
    }
    return ends;
}

std::string after(std::size_t count, std::string_view tail) {
    std::string text(count, 'a');
    text.append(tail);
    return text;
}

TEST(Utf8LineScanner, JudgesTextsTheSameWholeOrInPieces) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII with line ends", "data: x\r\n\r\ndata: y\n", true},
        {"multi-byte text", after(70, "你好，世界 🙂\n"), true},
        {"the largest code point", after(63, "\xF4\x8F\xBF\xBF"), true},
        {"a cut sequence at the end", after(100, "\xE4\xBD"), false},
        {"a lone continuation", after(100, "\x80xyz"), false},
        {"over-long", after(64, "\xC0\xAF"), false},
        {"over-long three bytes", "\xE0\x80\x80", false},
        {"a surrogate", after(64, "\xED\xA0\x80"), false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a line end inside a sequence", after(64, "\xE4\n\xBD"), false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(isValidUtf8Scalar(c.text.data(), c.text.size()), c.valid) << c.name;
        EXPECT_EQ(isValidUtf8(c.text.data(), c.text.size()), c.valid) << c.name;
        for (const Utf8LineScanner::Simd simd : simdKinds()) {
            for (const std::vector<std::size_t>& sizes : std::vector<std::vector<std::size_t>>{
                     {4096}, {1}, {2}, {3}, {63}, {64}, {65}, {7, 100}, {129, 5}}) {
                const StreamVerdict verdict = scanPieces(c.text, sizes, simd);
                EXPECT_EQ(verdict.valid(), c.valid)
                    << c.name << " in pieces of " << sizes[0] << ", kind " << int(simd);
                EXPECT_EQ(verdict.lineEnds, naiveLineEnds(c.text)) << c.name << " in pieces of " << sizes[0];
            }
        }
    }
}

// Random texts of well-formed characters of every length, some damaged, cut at random places:
// the verdict and the line ends agree with the byte-by-byte check, and a well-formed text never
// has a piece judged bad.
TEST(Utf8LineScanner, AgreesWithTheByteByByteCheck) {
    const std::string pieces[] = {"a",
                                  " ",
                                  "\n",
                                  "é",
                                  "你",
                                  "🙂",
                                  "\xEF\xBF\xBF",
                                  "\xF4\x8F\xBF\xBF",
                                  "\xC2\x80",
                                  "\xED\x9F\xBF",
                                  "\xE0\xA0\x80",
                                  "\xF0\x90\x80\x80"};
    const std::string damage[] = {"\x80",
                                  "\xC0",
                                  "\xC1\xBF",
                                  "\xE4\xBD",
                                  "\xED\xA0\x80",
                                  "\xF5\x80\x80\x80",
                                  "\xF0\x80\x80\x80",
                                  "\xE0\x80\x80",
                                  "\xFF",
                                  "\xF4\x90\x80\x80",
                                  "\xE4\r\xBD"};
    std::mt19937 random(11);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 400)(random);
        const bool damaged = round % 2 == 1;
        for (int i = 0; i < length; ++i) {
            text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        }
        if (damaged) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
            text.insert(at,
                        damage[std::uniform_int_distribution<std::size_t>(0, std::size(damage) - 1)(random)]);
        }
        const bool expected = isValidUtf8Scalar(text.data(), text.size());
        std::vector<std::size_t> sizes;
        for (int i = 0; i < 5; ++i) {
            sizes.push_back(std::uniform_int_distribution<std::size_t>(1, 200)(random));
        }
        for (const Utf8LineScanner::Simd simd : simdKinds()) {
            const StreamVerdict verdict = scanPieces(text, sizes, simd);
            ASSERT_EQ(verdict.valid(), expected) << "round " << round << ", kind " << int(simd);
            ASSERT_EQ(verdict.lineEnds, naiveLineEnds(text)) << "round " << round << ", kind " << int(simd);
            if (expected) {
                for (bool piece : verdict.pieces) {
                    ASSERT_TRUE(piece) << "round " << round << ", kind " << int(simd);
                }
            }
        }
        ASSERT_EQ(isValidUtf8(text.data(), text.size()), expected) << "round " << round;
    }
    // Every pair of bytes after a full block, and every triple starting with a lead byte.
    for (const Utf8LineScanner::Simd simd : simdKinds()) {
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                for (int third : {0x20, 0x80, 0x9F, 0xA0, 0xBF, 0xC0}) {
                    if (third != 0x20 && first < 0xE0) {
                        continue;
                    }
                    const std::string text =
                        after(64, std::string{char(first), char(second), char(third)}) + after(61, "");
                    const StreamVerdict verdict = scanPieces(text, {4096}, simd);
                    ASSERT_EQ(verdict.valid(), isValidUtf8Scalar(text.data(), text.size()))
                        << first << " " << second << " " << third << ", kind " << int(simd);
                }
            }
        }
    }
}

}  // namespace
}  // namespace qd::tessary
