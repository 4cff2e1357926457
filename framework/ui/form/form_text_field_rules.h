#pragma once

#include "framework/ui/form/form_state.h"
#include "framework/ui/form/text_input_formatter.h"

#include <QVariant>

#include <optional>

namespace qd::framework {

// Keyboard kinds of a text field. On the desktop they choose the input method hints and whether
// Return inserts a line break (multiline) or submits.
enum class KeyboardType { text, multiline, number, phone, emailAddress, visiblePassword, url };

class TextEditingController;

// Everything a labelled form text field is given.
struct FormTextFieldParams {
    QString name;
    QString label;
    QVariant initialValue;
    int minLength = 0;
    int maxLength = 0;
    TextEditingController* controller = nullptr;  // when given, `initialValue` is not used
    bool enabled = true;
    bool focus = false;
    QString hint = QStringLiteral("请输入");
    QList<TextInputFormatter> inputFormatters;
    KeyboardType keyboardType = KeyboardType::text;
    int maxLines = 1;
    int maxNum = 0;  // numeric maximum; 0 means none
    int minLines = 1;
    bool obscureText = false;
    bool require = false;
};

// How the field behaves, settled from its parameters (no window needed).
struct FormTextFieldSettings {
    int minLines = 1;
    int maxLines = 1;
    KeyboardType keyboard = KeyboardType::text;
    // The length the field itself enforces with a counter; none: typing is not limited and only
    // the validator checks the length.
    std::optional<int> fieldMaxLength;
    FieldValidator validator;
};

FormTextFieldSettings settleFormTextField(const FormTextFieldParams& params);

// A plain text keyboard becomes the multi-line one for more than one line; an absent maximum
// counts as more than one line.
KeyboardType keyboardForLines(std::optional<KeyboardType> given, std::optional<int> maxLines);

}  // namespace qd::framework
