#include "framework/core/json_dump_text.h"

#include "framework/core/json_parse.h"
#include "framework/core/utf8_bytes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qd::framework {

namespace {

// The first character at or after `p` that does not stand for itself in a JSON string: a
// quote, a backslash, a control character or any byte of a multi-byte sequence. Sixteen bytes
// at a time where the processor offers it.
const char* skipPlain(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // As signed bytes, controls and every byte from 0x80 up are below the space.
        const __m128i stop =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)),
                         _mm_cmplt_epi8(chunk, space));
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0) {
            return p + __builtin_ctz(unsigned(mask));
        }
        p += 16;
    }
#endif
    while (p != end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
            return p;
        }
        ++p;
    }
    return p;
}

int utf8Length(const char* p, const char* end) {
    return utf8SequenceLength(reinterpret_cast<const unsigned char*>(p),
                              reinterpret_cast<const unsigned char*>(end));
}

// Writes the form Json::dump() writes; false, with `out` partly written, for what it would
// refuse or write in a form of its own (text that is not UTF-8, binary and discarded values).
class DumpTextWriter {
public:
    explicit DumpTextWriter(std::string& out) : out_(out) {}

    bool value(const Json& value) {
        switch (value.type()) {
            case Json::value_t::null:
                out_ += "null";
                return true;
            case Json::value_t::boolean:
                out_ += *value.get_ptr<const Json::boolean_t*>() ? "true" : "false";
                return true;
            case Json::value_t::number_integer:
                return number(*value.get_ptr<const Json::number_integer_t*>());
            case Json::value_t::number_unsigned:
                return number(*value.get_ptr<const Json::number_unsigned_t*>());
            case Json::value_t::number_float: {
                const double x = *value.get_ptr<const Json::number_float_t*>();
                if (!std::isfinite(x)) {
                    out_ += "null";
                    return true;
                }
                char buffer[64];
                out_.append(buffer, nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, x));
                return true;
            }
            case Json::value_t::string:
                return string(*value.get_ptr<const Json::string_t*>());
            case Json::value_t::array: {
                out_ += '[';
                bool first = true;
                for (const Json& item : *value.get_ptr<const Json::array_t*>()) {
                    if (!first) {
                        out_ += ',';
                    }
                    first = false;
                    if (!this->value(item)) {
                        return false;
                    }
                }
                out_ += ']';
                return true;
            }
            case Json::value_t::object: {
                out_ += '{';
                bool first = true;
                for (const auto& [key, item] : *value.get_ptr<const Json::object_t*>()) {
                    if (!first) {
                        out_ += ',';
                    }
                    first = false;
                    if (!string(key)) {
                        return false;
                    }
                    out_ += ':';
                    if (!this->value(item)) {
                        return false;
                    }
                }
                out_ += '}';
                return true;
            }
            default:
                return false;
        }
    }

private:
    template <class N>
    bool number(N n) {
        char buffer[24];
        out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
        return true;
    }

    // Escapes as the library does: the quote, the backslash and the controls (the five with a
    // short form by it, the others as six-character escapes with lower-case hex digits);
    // everything else as it stands.
    bool string(const std::string& text) {
        const char* p = text.data();
        const char* const end = p + text.size();
        out_ += '"';
        const char* run = p;
        for (;;) {
            p = skipPlain(p, end);
            if (p == end) {
                break;
            }
            const auto c = static_cast<unsigned char>(*p);
            if (c >= 0x80) {
                const int length = utf8Length(p, end);
                if (length == 0) {
                    return false;
                }
                p += length;
                continue;
            }
            out_.append(run, p);
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\b':
                    out_ += "\\b";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\f':
                    out_ += "\\f";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                default: {
                    static constexpr char hex[] = "0123456789abcdef";
                    const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                    out_.append(escaped, sizeof escaped);
                }
            }
            run = ++p;
        }
        out_.append(run, p);
        out_ += '"';
        return true;
    }

    std::string& out_;
};

// The compact form dump() writes: no white space, numbers as the library writes them, strings
// with the escapes it uses. Every member returns false at the first thing outside that form;
// the caller then leaves the text to the general parser.
class DumpedTextReader {
public:
    explicit DumpedTextReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool read(Json& out) { return value(out, 0) && p_ == end_; }

private:
    bool value(Json& out, int depth) {
        if (p_ == end_) {
            return false;
        }
        switch (*p_) {
            case '{':
                return object(out, depth + 1);
            case '[':
                return array(out, depth + 1);
            case '"':
                ++p_;
                if (out.is_string()) {
                    out.get_ptr<Json::string_t*>()->clear();
                } else {
                    out = Json::string_t();
                }
                return string(*out.get_ptr<Json::string_t*>());
            case 't':
                out = true;
                return word("true");
            case 'f':
                out = false;
                return word("false");
            case 'n':
                out = nullptr;
                return word("null");
            default:
                return number(out);
        }
    }

    // Members are matched in place while the keys agree with those the object already holds;
    // the rest are gathered in a scratch list per depth and moved in at the exact size (the
    // object's own vector holds const keys, so growing it would copy every member with its
    // whole subtree on each reallocation).
    bool object(Json& out, int depth) {
        if (depth > kMaxJsonDepth) {
            return false;
        }
        if (!out.is_object()) {
            out = Json(Json::value_t::object);
        }
        auto& target = static_cast<Json::object_t::Container&>(*out.get_ptr<Json::object_t*>());
        ++p_;
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            dropMembersFrom(target, 0);
            return true;
        }
        if (scratch_.size() < std::size_t(depth)) {
            scratch_.resize(std::size_t(depth));
        }
        std::size_t kept = 0;
        bool matching = true;
        for (;;) {
            if (p_ == end_ || *p_ != '"') {
                return false;
            }
            ++p_;
            key_.clear();
            if (!string(key_) || p_ == end_ || *p_ != ':') {
                return false;
            }
            ++p_;
            Json* slot = nullptr;
            if (matching && kept < target.size() && target[kept].first == key_) {
                slot = &target[kept++].second;
            } else {
                if (matching) {
                    matching = false;
                    dropMembersFrom(target, kept);
                }
                // Deeper values use deeper scratch lists, so this element stays where it is.
                auto& member = scratch_[std::size_t(depth - 1)].emplace_back();
                member.first = key_;
                slot = &member.second;
            }
            if (!value(*slot, depth) || p_ == end_) {
                return false;
            }
            if (*p_ == '}') {
                ++p_;
                break;
            }
            if (*p_++ != ',') {
                return false;
            }
        }
        dropMembersFrom(target, kept);
        Members& extra = scratch_[std::size_t(depth - 1)];
        if (!extra.empty()) {
            target.reserve(target.size() + extra.size());
            for (auto& [key, item] : extra) {
                target.emplace_back(std::move(key), std::move(item));
            }
            extra.clear();
        }
        return true;
    }

    static void dropMembersFrom(Json::object_t::Container& members, std::size_t count) {
        while (members.size() > count) {
            members.pop_back();
        }
    }

    bool array(Json& out, int depth) {
        if (depth > kMaxJsonDepth) {
            return false;
        }
        if (!out.is_array()) {
            out = Json(Json::value_t::array);
        }
        auto& target = *out.get_ptr<Json::array_t*>();
        ++p_;
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            target.clear();
            return true;
        }
        if (itemScratch_.size() < std::size_t(depth)) {
            itemScratch_.resize(std::size_t(depth));
        }
        std::size_t used = 0;
        for (;;) {
            Json& item =
                used < target.size() ? target[used] : itemScratch_[std::size_t(depth - 1)].emplace_back();
            ++used;
            if (!value(item, depth) || p_ == end_) {
                return false;
            }
            if (*p_ == ']') {
                ++p_;
                break;
            }
            if (*p_++ != ',') {
                return false;
            }
        }
        std::vector<Json>& extra = itemScratch_[std::size_t(depth - 1)];
        if (used < target.size()) {
            target.resize(used);
        } else if (!extra.empty()) {
            target.reserve(target.size() + extra.size());
            std::move(extra.begin(), extra.end(), std::back_inserter(target));
            extra.clear();
        }
        return true;
    }

    bool word(std::string_view expected) {
        if (std::size_t(end_ - p_) < expected.size() || std::string_view(p_, expected.size()) != expected) {
            return false;
        }
        p_ += expected.size();
        return true;
    }

    // After the opening quote; appends the decoded text and steps past the closing quote.
    bool string(std::string& out) {
        const char* run = p_;
        for (;;) {
            p_ = skipPlain(p_, end_);
            if (p_ == end_) {
                return false;
            }
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c == '\\') {
                out.append(run, p_);
                if (!escape(out)) {
                    return false;
                }
                run = p_;
            } else if (const int length = c < 0x20 ? 0 : utf8Length(p_, end_); length > 0) {
                p_ += length;
            } else {
                return false;
            }
        }
    }

    bool escape(std::string& out) {
        ++p_;
        if (p_ == end_) {
            return false;
        }
        const char c = *p_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                return codePoint(out);
            default:
                return false;
        }
    }

    bool hex4(char32_t& out) {
        if (end_ - p_ < 4) {
            return false;
        }
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigitValue(*p_++);
            if (digit < 0) {
                return false;
            }
            out = (out << 4) | char32_t(digit);
        }
        return true;
    }

    // After "\u": one code point, a surrogate pair taken together.
    bool codePoint(std::string& out) {
        char32_t cp = 0;
        if (!hex4(cp) || (cp >= 0xDC00 && cp <= 0xDFFF)) {
            return false;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            char32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
                return false;
            }
            p_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
        return true;
    }

    bool digits() {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
            ++p_;
        }
        return p_ != start;
    }

    // Integers stay integers while they fit (negative ones signed, the others unsigned), as the
    // general parser keeps them; anything else is a double.
    bool number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) {
            ++p_;
        }
        const char* first = p_;
        if (!digits() || (*first == '0' && p_ - first > 1)) {
            return false;
        }
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            integral = false;
            if (!digits()) {
                return false;
            }
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            integral = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) {
                ++p_;
            }
            if (!digits()) {
                return false;
            }
        }
        if (integral) {
            if (negative) {
                std::int64_t v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc()) {
                    out = Json::number_integer_t(v);
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc()) {
                    out = Json::number_unsigned_t(v);
                    return true;
                }
            }
        }
        // Integers too long for 64 bits are doubles as well. A value beyond the double range
        // (or one that underflows, where the library's conversion differs) is left to the
        // general parser.
        double v = 0;
        if (std::from_chars(start, p_, v).ec != std::errc()) {
            return false;
        }
        out = v;
        return true;
    }

    using Members = std::vector<std::pair<std::string, Json>>;

    const char* p_;
    const char* end_;
    std::string key_;
    std::vector<Members> scratch_;
    std::vector<std::vector<Json>> itemScratch_;
};

}  // namespace

void appendDumpText(const Json& value, std::string& out) {
    const std::size_t start = out.size();
    if (!DumpTextWriter(out).value(value)) {
        out.resize(start);
        out += value.dump();
    }
}

void readDumpedJsonInto(std::string_view text, Json& target) {
    if (!DumpedTextReader(text).read(target)) {
        target = parseJson(text);
    }
}

Json readDumpedJson(std::string_view text) {
    Json value;
    readDumpedJsonInto(text, value);
    return value;
}

}  // namespace qd::framework
