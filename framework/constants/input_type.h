#pragma once

#include <QString>

namespace qd::framework {

// What a text-input card accepts. The card's default type is 1 (any text).
class InputType {
public:
    InputType() = delete;

    // False, with a "toast" event naming what is expected, for an empty text or a text that
    // fails the check of `type` (2 number, 3 English, 4 Chinese, 5 e-mail, 6 mobile number,
    // 7 password, 8 English/digits); any other type accepts any non-empty text.
    static bool validate(const QString& text, int type);
    // The media type of a file by its name's ending (letter case ignored); "unknown" for an empty
    // name or an ending not listed.
    static QString toMediaType(const QString& fileName);
};

}  // namespace qd::framework
