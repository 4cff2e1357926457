#include "framework/ui/form/form_text_field_rules.h"

#include "framework/utils/form_builder_validators.h"

namespace qd::framework {

FormTextFieldSettings settleFormTextField(const FormTextFieldParams& p) {
    FormTextFieldSettings s;
    s.minLines = p.minLines;
    s.maxLines = std::max(p.maxLines, p.minLines);
    s.keyboard = p.keyboardType == KeyboardType::text && s.maxLines > 1 ? KeyboardType::multiline : p.keyboardType;
    // A maximum of 0 means none here as for the validators: it must not turn into a field that
    // takes no input at all.
    if (p.maxLength > 0 && p.maxLength <= 999 && p.minLines >= 2) {
        s.fieldMaxLength = p.maxLength;
    }
    const QString wrong = QStringLiteral("请输入正确的") + p.label;
    std::vector<FieldValidator> checks;
    if (p.require) {
        checks.push_back(FormBuilderValidators::required(p.label + QStringLiteral("不能为空")));
    }
    if (p.minLength > 0) {
        checks.push_back(FormBuilderValidators::minLength(p.minLength, wrong));
    }
    if (p.maxLength > 0) {
        checks.push_back(FormBuilderValidators::maxLength(p.maxLength, wrong));
    }
    if (p.maxNum > 0) {
        checks.push_back(FormBuilderValidators::max(p.maxNum, wrong));
    }
    s.validator = FormBuilderValidators::compose(checks);
    return s;
}

KeyboardType keyboardForLines(std::optional<KeyboardType> given, std::optional<int> maxLines) {
    const bool multiLine = !maxLines || *maxLines > 1;
    if (!given) {
        return multiLine ? KeyboardType::multiline : KeyboardType::text;
    }
    return *given == KeyboardType::text && maxLines && *maxLines > 1 ? KeyboardType::multiline : *given;
}

}  // namespace qd::framework
