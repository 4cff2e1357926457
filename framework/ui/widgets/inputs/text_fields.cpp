#include "framework/ui/widgets/inputs/text_fields.h"
#include "framework/ui/theme/color_ops.h"

#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/theme/app_colors.h"

namespace qd::framework {

namespace {

TextStyle greyHint(qreal size) { return {{}, size, 400, Palette::grey()}; }

TextField::Config underlineConfig(const QString& label, std::optional<int> maxLines,
                                  const UnderlineTextField::Options& o) {
    TextField::Config c;
    c.decoration.border = InputDecoration::Border::underline;
    c.decoration.borderRadius = CornerRadii::top(4);
    c.decoration.idleBorderColor = withAlpha(Palette::grey(), 0.4);
    c.decoration.focusBorderColor = AppColors::mainColor();
    c.decoration.fillColor = o.fillColor;
    c.decoration.label = label;
    c.decoration.hint = label;
    c.decoration.hintStyle = greyHint(14);
    c.controller = o.controller;
    c.minLines = o.minLines;
    c.maxLines = maxLines;
    c.keyboard = keyboardForLines(o.keyboardType, maxLines);
    c.onChanged = o.onChanged;
    return c;
}

TextField::Config outlineConfig(const QString& label, std::optional<int> maxLines, TextEditingController* controller) {
    TextField::Config c;
    c.decoration.border = InputDecoration::Border::outline;
    c.decoration.borderRadius = CornerRadii::all(5);
    c.decoration.idleBorderColor = withAlpha(Palette::white(), 0.2);
    c.decoration.focusBorderColor = AppColors::mainColor();
    c.decoration.label = label;
    c.decoration.hint = label;
    c.decoration.hintStyle = greyHint(14);
    c.decoration.contentPadding = EdgeInsets::all(10);
    c.controller = controller;
    c.minLines = 1;
    c.maxLines = maxLines;
    c.keyboard = keyboardForLines(std::nullopt, maxLines);
    return c;
}

TextField::Config collapsedConfig(const QString& hint, TextEditingController* controller) {
    TextField::Config c;
    c.decoration.hint = hint;
    c.decoration.hintStyle = greyHint(16);
    c.decoration.contentPadding = {};
    c.controller = controller;
    c.minLines = 1;
    c.maxLines = 1;
    c.keyboard = KeyboardType::text;
    return c;
}

TextField::Config iconFieldConfig(const TextFieldWidget::Options& o) {
    TextField::Config c;
    c.decoration.border = InputDecoration::Border::outline;
    c.decoration.borderRadius = CornerRadii::all(8);
    c.decoration.idleBorderColor = Palette::grey50();
    c.decoration.focusBorderColor = Palette::grey50();
    c.decoration.hint = o.hint;
    c.decoration.hintStyle = greyHint(16);
    c.decoration.prefixIcon = o.icon;
    c.decoration.prefixIconColor = Palette::black54();
    c.decoration.showCounter = false;
    c.controller = o.controller;
    c.keyboard = o.keyboardType;
    c.obscureText = o.obscureText;
    c.maxLength = o.maxLength;
    c.formatters = o.inputFormatters;
    c.onChanged = o.onChanged;
    c.onSubmitted = o.onSubmitted;
    return c;
}

}  // namespace

UnderlineTextField::UnderlineTextField(const QString& label, std::optional<int> maxLines, Options options,
                                       QWidget* parent)
    : TextField(underlineConfig(label, maxLines, options), parent) {}

OutlineTextField::OutlineTextField(const QString& label, std::optional<int> maxLines,
                                   TextEditingController* controller, QWidget* parent)
    : TextField(outlineConfig(label, maxLines, controller), parent) {}

CollapsedTextField::CollapsedTextField(const QString& hint, TextEditingController* controller, QWidget* parent)
    : TextField(collapsedConfig(hint, controller), parent) {}

TextFieldWidget::TextFieldWidget(Options options, QWidget* parent) : TextField(iconFieldConfig(options), parent) {
    setErrorText(options.errorText);
}

}  // namespace qd::framework
