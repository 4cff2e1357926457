#pragma once

#include <QString>

// Whole-text checks of user input. Every pattern must match the entire text: a trailing line
// break does not slip through. None of them has a side effect.
namespace qd::framework {

// One or more CJK ideographs U+4E00..U+9FA5.
bool isChinese(const QString& text);
// One or more ASCII letters.
bool isEnglish(const QString& text);
// One or more ASCII letters or digits.
bool isEnAndNum(const QString& text);
// An 11-digit mainland mobile number: "1", one of 3-9, nine digits.
bool isMobile(const QString& text);
// Eleven digits starting with "1": the phone number the account forms, the login and the backend
// accept (looser than isMobile).
bool isMobileNumber(const QString& text);
// At least 8 ASCII letters and digits, with at least one of each.
bool isPassword(const QString& text);
// An optionally signed run of decimal digits.
bool isNumeric(const QString& text);
// A floating-point number after trimming white space: optional sign, then digits with an optional
// fraction (or a fraction alone) and an optional exponent, or "NaN" / "Infinity".
bool isNumber(const QString& text);
inline constexpr qsizetype kMaxEmailLength = 254;
// An e-mail address (RFC 5322 style: dot-atom or quoted local part, non-ASCII letters allowed);
// letter case is ignored. Texts longer than kMaxEmailLength UTF-16 units are refused unread.
bool isEmail(const QString& text);

}  // namespace qd::framework
