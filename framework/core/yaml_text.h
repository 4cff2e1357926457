#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"

#include <QString>

namespace qd::framework {

// A YAML text that could not be read; `line()` is 1-based (0 when unknown).
class YamlError : public Error {
public:
    YamlError(const QString& message, int line) : Error(message), line_(line) {}
    int line() const noexcept { return line_; }

private:
    int line_;
};

// The first document of a YAML text as JSON values, plain scalars typed by the YAML 1.2 core
// schema (null, booleans, integers, floats; anything else text) and quoted or block scalars
// always text. Map keys become their text. An empty text gives null. Throws YamlError.
Json parseYaml(const QString& text);

// How plain scalars that the core schema reads as numbers come out.
enum class YamlNumbers {
    // Always as numbers.
    typed,
    // As numbers only when the number writes back as the very text of the scalar; "1.10", "1e3" or
    // "0x1F" stay texts, so a version or an id keeps what its author wrote. Readers whose numeric
    // keys parse texts as well lose nothing.
    keepSourceText,
};
Json parseYaml(const QString& text, YamlNumbers numbers);

// `value` written as a YAML scalar that reads back as this very text: plain where that is safe,
// double-quoted with escapes otherwise (digits, "true", "null", ": " or " #" inside, a leading
// indicator or blank, control characters, ...).
QString yamlScalar(const QString& value);

// Whether a text can stand plain and read back as itself.
bool isPlainYamlText(const QString& value);

// Whether every character may appear inside a literal block scalar unchanged.
bool fitsYamlLiteralBlock(const QString& value);

}  // namespace qd::framework
