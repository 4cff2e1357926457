#pragma once

#include "framework/ui/widgets/inputs/text_field.h"

namespace qd::framework {

struct UnderlineTextFieldOptions {
    TextEditingController* controller = nullptr;
    QColor fillColor = Qt::white;
    std::optional<KeyboardType> keyboardType;
    int minLines = 1;
    std::function<void(const QString&)> onChanged;
};

// A filled field whose floating label and hint are both `label`; an underline with rounded top
// corners, grey at 40% when idle and the main colour when focused.
class UnderlineTextField : public TextField {
    Q_OBJECT

public:
    using Options = UnderlineTextFieldOptions;

    UnderlineTextField(const QString& label, std::optional<int> maxLines, Options options = {},
                       QWidget* parent = nullptr);
};

// A field whose label and hint are `label`: an outline (radius 5) white at 20% when idle and the
// main colour when focused; at least one line.
class OutlineTextField : public TextField {
    Q_OBJECT

public:
    OutlineTextField(const QString& label, std::optional<int> maxLines, TextEditingController* controller,
                     QWidget* parent = nullptr);
};

// The search box of list screens: borderless, unfilled, no inner padding, one line, grey hint.
class CollapsedTextField : public TextField {
    Q_OBJECT

public:
    CollapsedTextField(const QString& hint, TextEditingController* controller, QWidget* parent = nullptr);
};

struct TextFieldWidgetOptions {
    QIcon icon;
    QString hint;
    QString errorText;
    bool obscureText = false;
    KeyboardType keyboardType = KeyboardType::text;
    TextEditingController* controller = nullptr;
    std::function<void(const QString&)> onSubmitted;
    std::function<void(const QString&)> onChanged;
    std::optional<int> maxLength;
    QList<TextInputFormatter> inputFormatters;
};

// The icon text field of the login screen.
class TextFieldWidget : public TextField {
    Q_OBJECT

public:
    using Options = TextFieldWidgetOptions;

    explicit TextFieldWidget(Options options, QWidget* parent = nullptr);
};

}  // namespace qd::framework
