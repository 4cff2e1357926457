#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace qd::framework {

// A form field's check: the error text for a value, or nothing when the value is valid. A missing
// value is an invalid (or null) QVariant.
using FieldValidator = std::function<std::optional<QString>(const QVariant& value)>;

// The validators form fields compose. Without an error text of their own they take the message of
// l10n::FormBuilderLocalizations::current().
struct FormBuilderValidators {
    // Fails for a missing value, a text that is empty after trimming, an empty list or an empty map.
    // 0 and false are values.
    static FieldValidator required(std::optional<QString> errorText = std::nullopt);
    // Fails when the length is below `minLength`: UTF-16 units of a text, elements of a list, 0 for
    // anything else (a missing value included).
    static FieldValidator minLength(int minLength, std::optional<QString> errorText = std::nullopt);
    // Fails when a value is present and longer than `maxLength`.
    static FieldValidator maxLength(int maxLength, std::optional<QString> errorText = std::nullopt);
    // Fails when a value is present, reads as a number (numbers as they are, anything else through
    // its text) and is greater than `max`. Values that are no number pass.
    static FieldValidator max(double max, std::optional<QString> errorText = std::nullopt);
    // The first error of `validators`, run in order; nothing when all pass.
    static FieldValidator compose(std::vector<FieldValidator> validators);
};

}  // namespace qd::framework
