#pragma once

#include "framework/ui/form/form_text_field_rules.h"
#include "framework/ui/widgets/box/box_style.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace qd::framework {

class TextEditingController;

// How a text field is framed.
struct InputDecoration {
    enum class Border { none, underline, outline };

    Border border = Border::none;
    CornerRadii borderRadius;
    QColor idleBorderColor = Qt::transparent;
    QColor focusBorderColor = Qt::transparent;
    qreal borderWidth = 1;
    std::optional<QColor> fillColor;  // none: not filled
    QString label;                    // floats above the text when focused or filled
    TextStyle labelStyle = {{}, 16, 400, QColor(0, 0, 0, 153)};
    QString hint;
    TextStyle hintStyle = {{}, 16, 400, QColor::fromRgba(0xFF9E9E9E)};
    TextStyle textStyle = {{}, 16, 400, QColor(0, 0, 0, 221)};
    EdgeInsets contentPadding = EdgeInsets::symmetric(12, 12);
    QIcon prefixIcon;
    QColor prefixIconColor = QColor(0, 0, 0, 138);
    bool showCounter = true;  // shown only while the field limits the length
};

// A framed text input: one line (QLineEdit) or several (QPlainTextEdit), with a floating label,
// a hint, an error text below, an optional length counter, input formatters and a keyboard kind.
// The text lives in a `TextEditingController` (the caller's, or the field's own).
class TextField : public QWidget {
    Q_OBJECT

public:
    struct Config {
        InputDecoration decoration;
        TextEditingController* controller = nullptr;
        int minLines = 1;
        std::optional<int> maxLines = 1;  // none: grows without limit
        KeyboardType keyboard = KeyboardType::text;
        std::optional<int> maxLength;  // enforced while typing, with a counter
        QList<TextInputFormatter> formatters;
        bool obscureText = false;
        bool enabled = true;
        bool autofocus = false;
        std::function<void(const QString&)> onChanged;
        std::function<void(const QString&)> onSubmitted;
    };

    explicit TextField(Config config, QWidget* parent = nullptr);

    TextEditingController* controller() const { return controller_; }
    QString text() const;
    void setText(const QString& text);
    void setErrorText(const QString& text);
    const QString& errorText() const { return errorText_; }
    const Config& config() const { return config_; }
    // The editing view inside (QLineEdit or QPlainTextEdit): focus goes there.
    QWidget* editor() const;
    bool isMultiLine() const { return plain_ != nullptr; }
    // The colour the frame is drawn in now (idle or focused).
    QColor currentBorderColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEditorTextChanged();
    void syncFromController(const QString& text);
    bool labelFloats() const;
    qreal labelHeight() const;
    qreal footerHeight() const;
    int editorHeight() const;
    void relayout();
    void refreshHint();
    void applyEditorColors();
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    Config config_;
    TextEditingController* controller_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    QString errorText_;
    QString shownText_;
    bool updating_ = false;
};

}  // namespace qd::framework
