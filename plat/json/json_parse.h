#pragma once

#include <QByteArrayView>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace qd::plat {

// Arrays and objects nested deeper than this are refused: copying, printing and comparing JSON
// values recurse once per level, so a deeper value from outside could overflow the stack.
inline constexpr int kMaxJsonDepth = 512;

// Why a text did not parse.
struct JsonParseFailure {
    enum class Kind { None, Syntax, TooDeep };

    Kind kind = Kind::None;
    // Where the parser stopped (for Syntax; 0 for TooDeep).
    std::size_t byte = 0;
    int maxDepth = kMaxJsonDepth;

    // "invalid JSON at byte 12", "JSON nested deeper than 512 levels"; never the text itself.
    QString describe() const;
};

// The one parse of JSON text that comes from outside the process (a peer, a file, a stored
// value): exactly one strict JSON value, with arrays and objects nested at most `maxDepth`
// levels. Anything else gives a discarded value (is_discarded()) and, when `failure` is given,
// the reason. Never throws an error of the JSON library (numbers outside the double range are a
// syntax failure); only running out of memory throws.
//
// Lives at the bottom layer so that the platform's own files use it too; the framework names it
// framework::parseJson.
nlohmann::ordered_json parseJson(std::string_view text, JsonParseFailure* failure = nullptr,
                                 int maxDepth = kMaxJsonDepth);

inline nlohmann::ordered_json parseJson(const std::string& text, JsonParseFailure* failure = nullptr,
                                        int maxDepth = kMaxJsonDepth) {
    return parseJson(std::string_view(text), failure, maxDepth);
}

inline nlohmann::ordered_json parseJson(const char* text, JsonParseFailure* failure = nullptr,
                                        int maxDepth = kMaxJsonDepth) {
    return parseJson(std::string_view(text), failure, maxDepth);
}

inline nlohmann::ordered_json parseJson(QByteArrayView bytes, JsonParseFailure* failure = nullptr,
                                        int maxDepth = kMaxJsonDepth) {
    return parseJson(std::string_view(bytes.data(), std::size_t(bytes.size())), failure, maxDepth);
}

}  // namespace qd::plat
