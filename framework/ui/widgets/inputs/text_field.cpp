#include "framework/ui/widgets/inputs/text_field.h"
#include "framework/ui/widgets/theme_adapt.h"

#include "framework/ui/widgets/box/box_painter.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace qd::framework {

namespace {

constexpr qreal kFloatingLabelSize = 12;
constexpr qreal kFooterTextSize = 12;
constexpr qreal kIconSize = 24;
constexpr qreal kIconGap = 12;

Qt::InputMethodHints hintsFor(KeyboardType keyboard) {
    switch (keyboard) {
    case KeyboardType::number:
        return Qt::ImhFormattedNumbersOnly;
    case KeyboardType::phone:
        return Qt::ImhDialableCharactersOnly;
    case KeyboardType::emailAddress:
        return Qt::ImhEmailCharactersOnly;
    case KeyboardType::visiblePassword:
        return Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    case KeyboardType::url:
        return Qt::ImhUrlCharactersOnly;
    case KeyboardType::multiline:
    case KeyboardType::text:
        break;
    }
    return Qt::ImhNone;
}

const QString kEditorSheet = QStringLiteral(
    "QLineEdit, QPlainTextEdit { background: transparent; border: none; padding: 0px; margin: 0px; }");

}  // namespace

TextField::TextField(Config config, QWidget* parent)
    : QWidget(parent),
      config_(std::move(config)),
      controller_(config_.controller != nullptr ? config_.controller : new TextEditingController({}, this)) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    const bool multi = config_.keyboard == KeyboardType::multiline || !config_.maxLines || *config_.maxLines > 1 ||
                       config_.minLines > 1;
    const QFont textFont = config_.decoration.textStyle.applyTo(font());
    QWidget* editor = nullptr;
    if (multi) {
        plain_ = new QPlainTextEdit(this);
        plain_->setFrameShape(QFrame::NoFrame);
        plain_->setTabChangesFocus(true);
        plain_->setPlainText(controller_->text());
        plain_->document()->setDocumentMargin(0);
        plain_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        plain_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        plain_->setPlaceholderText(config_.decoration.hint);
        connect(plain_, &QPlainTextEdit::textChanged, this, &TextField::onEditorTextChanged);
        editor = plain_;
    } else {
        line_ = new QLineEdit(this);
        line_->setFrame(false);
        line_->setText(controller_->text());
        line_->setEchoMode(config_.obscureText ? QLineEdit::Password : QLineEdit::Normal);
        line_->setPlaceholderText(config_.decoration.hint);
        connect(line_, &QLineEdit::textChanged, this, &TextField::onEditorTextChanged);
        connect(line_, &QLineEdit::returnPressed, this, [this] {
            if (config_.onSubmitted) {
                config_.onSubmitted(text());
            }
        });
        editor = line_;
    }
    shownText_ = controller_->text();
    editor->setStyleSheet(kEditorSheet);
    editor->setFont(textFont);
    applyEditorColors();
    editor->setInputMethodHints(hintsFor(config_.keyboard));
    editor->setEnabled(config_.enabled);
    editor->installEventFilter(this);
    setFocusProxy(editor);
    connect(controller_, &TextEditingController::textChanged, this, &TextField::syncFromController);
    if (config_.autofocus) {
        editor->setFocus();
    }
    refreshHint();
    relayout();
}

QString TextField::text() const { return controller_->text(); }

void TextField::setText(const QString& text) { controller_->setText(text); }

void TextField::setErrorText(const QString& text) {
    if (errorText_ != text) {
        errorText_ = text;
        relayout();
        update();
    }
}

QWidget* TextField::editor() const {
    return line_ != nullptr ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(plain_);
}

void TextField::syncFromController(const QString& text) {
    if (updating_ || text == shownText_) {
        return;
    }
    updating_ = true;
    shownText_ = text;
    if (line_ != nullptr) {
        line_->setText(text);
    } else {
        plain_->setPlainText(text);
    }
    updating_ = false;
    refreshHint();
    relayout();
    update();
}

void TextField::onEditorTextChanged() {
    if (updating_) {
        return;
    }
    const QString typed = line_ != nullptr ? line_->text() : plain_->toPlainText();
    QList<TextInputFormatter> formatters = config_.formatters;
    if (config_.maxLength) {
        formatters << lengthLimitingFormatter(*config_.maxLength);
    }
    const QString kept = applyFormatters(formatters, shownText_, typed);
    if (kept != typed) {
        updating_ = true;
        if (line_ != nullptr) {
            const int cursor = std::min<int>(line_->cursorPosition() - int(typed.size() - kept.size()), int(kept.size()));
            line_->setText(kept);
            line_->setCursorPosition(std::max(0, cursor));
        } else {
            QTextCursor cursor = plain_->textCursor();
            const int position = std::clamp<int>(cursor.position() - int(typed.size() - kept.size()), 0, int(kept.size()));
            plain_->setPlainText(kept);
            cursor = plain_->textCursor();
            cursor.setPosition(position);
            plain_->setTextCursor(cursor);
        }
        updating_ = false;
    }
    const bool changed = kept != shownText_;
    shownText_ = kept;
    updating_ = true;
    controller_->setText(kept);
    updating_ = false;
    if (changed && config_.onChanged) {
        config_.onChanged(kept);
    }
    refreshHint();
    relayout();
    update();
}

bool TextField::labelFloats() const {
    const QWidget* e = editor();
    return !config_.decoration.label.isEmpty() && (e->hasFocus() || !shownText_.isEmpty());
}

qreal TextField::labelHeight() const {
    if (config_.decoration.label.isEmpty()) {
        return 0;
    }
    return std::ceil(QFontMetricsF(TextStyle{{}, kFloatingLabelSize, 400, Qt::black}.applyTo(font())).height());
}

qreal TextField::footerHeight() const {
    const bool counter = config_.maxLength && config_.decoration.showCounter;
    if (errorText_.isEmpty() && !counter) {
        return 0;
    }
    return std::ceil(QFontMetricsF(TextStyle{{}, kFooterTextSize, 400, Qt::black}.applyTo(font())).height()) + 4;
}

int TextField::editorHeight() const {
    const QFontMetricsF metrics(config_.decoration.textStyle.applyTo(font()));
    if (line_ != nullptr) {
        return int(std::ceil(metrics.height())) + 2;
    }
    int lines = std::max(1, int(plain_->document()->blockCount()));
    lines = std::max(lines, config_.minLines);
    if (config_.maxLines) {
        lines = std::min(lines, std::max(*config_.maxLines, config_.minLines));
    }
    return int(std::ceil(metrics.lineSpacing() * lines)) + 4;
}

void TextField::relayout() {
    const InputDecoration& d = config_.decoration;
    const qreal top = labelHeight();
    const qreal iconRoom = d.prefixIcon.isNull() ? 0 : kIconSize + kIconGap;
    const QRectF box(0, top, width(), d.contentPadding.vertical() + editorHeight());
    editor()->setGeometry(QRectF(box.left() + d.contentPadding.left + iconRoom, box.top() + d.contentPadding.top,
                                 std::max<qreal>(0, box.width() - d.contentPadding.horizontal() - iconRoom),
                                 editorHeight())
                              .toRect());
    updateGeometry();
}

void TextField::resizeEvent(QResizeEvent*) { relayout(); }

void TextField::applyEditorColors() {
    QWidget* e = editor();
    QPalette pal = e->palette();
    if (config_.decoration.textStyle.color.isValid()) {
        pal.setColor(QPalette::Text, inkColor(config_.decoration.textStyle.color));
    }
    pal.setColor(QPalette::PlaceholderText, config_.decoration.hintStyle.color);
    e->setPalette(pal);
}

void TextField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && editor() != nullptr) {
        applyEditorColors();
    }
    QWidget::changeEvent(event);
}

void TextField::refreshHint() {
    // With a label, the hint shows only while the label floats above an empty field.
    const InputDecoration& d = config_.decoration;
    const QString wanted = d.label.isEmpty() || labelFloats() ? d.hint : QString();
    if (line_ != nullptr && line_->placeholderText() != wanted) {
        line_->setPlaceholderText(wanted);
    } else if (plain_ != nullptr && plain_->placeholderText() != wanted) {
        plain_->setPlaceholderText(wanted);
    }
}

QSize TextField::sizeHint() const {
    const InputDecoration& d = config_.decoration;
    const qreal h = labelHeight() + d.contentPadding.vertical() + editorHeight() + footerHeight();
    return {200, int(std::ceil(h))};
}

QColor TextField::currentBorderColor() const {
    if (!errorText_.isEmpty()) {
        return QColor::fromRgba(0xFFB3261E);
    }
    return editor()->hasFocus() ? config_.decoration.focusBorderColor : config_.decoration.idleBorderColor;
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        refreshHint();
        update();
    }
    if (watched == plain_ && event->type() == QEvent::KeyPress && config_.keyboard != KeyboardType::multiline) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (config_.onSubmitted) {
                config_.onSubmitted(text());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const InputDecoration& d = config_.decoration;
    const qreal top = labelHeight();
    const QRectF box(0, top, width(), d.contentPadding.vertical() + editorHeight());
    if (d.fillColor) {
        painter.fillPath(roundedPath(box, d.borderRadius), paperColor(*d.fillColor));
    }
    const QColor border = currentBorderColor();
    const qreal bw = editor()->hasFocus() ? std::max<qreal>(d.borderWidth, 2) : d.borderWidth;
    if (d.border == InputDecoration::Border::outline && border.alpha() > 0) {
        QPen pen(border, bw);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(box.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), d.borderRadius));
    } else if (d.border == InputDecoration::Border::underline && border.alpha() > 0) {
        painter.fillRect(QRectF(box.left(), box.bottom() - bw, box.width(), bw), border);
    }
    if (!d.prefixIcon.isNull()) {
        const QRectF iconRect(box.left() + d.contentPadding.left, box.center().y() - kIconSize / 2, kIconSize, kIconSize);
        d.prefixIcon.paint(&painter, iconRect.toRect());
    }
    if (!d.label.isEmpty()) {
        if (labelFloats()) {
            TextStyle style = d.labelStyle;
            style.fontSize = kFloatingLabelSize;
            if (editor()->hasFocus() && d.focusBorderColor.alpha() > 0) {
                style.color = d.focusBorderColor;
            }
            painter.setFont(style.applyTo(font()));
            painter.setPen(inkColor(style.color));
            painter.drawText(QRectF(d.contentPadding.left, 0, width() - d.contentPadding.horizontal(), top),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, d.label);
        } else if (shownText_.isEmpty()) {
            // Resting label: drawn where the text goes, in place of the hint.
            const QRect at = editor()->geometry();
            painter.setFont(d.hintStyle.applyTo(font()));
            painter.setPen(d.hintStyle.color);
            painter.drawText(QRectF(at).adjusted(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             d.label);
        }
    }
    const qreal footer = footerHeight();
    if (footer > 0) {
        const QRectF footerRect(d.contentPadding.left, box.bottom() + 4, width() - d.contentPadding.horizontal(),
                                footer - 4);
        painter.setFont(TextStyle{{}, kFooterTextSize, 400, Qt::black}.applyTo(font()));
        if (!errorText_.isEmpty()) {
            painter.setPen(QColor::fromRgba(0xFFB3261E));
            painter.drawText(footerRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, errorText_);
        }
        if (config_.maxLength && d.showCounter) {
            painter.setPen(QColor(0, 0, 0, 153));
            painter.drawText(footerRect, Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("%1/%2").arg(shownText_.size()).arg(*config_.maxLength));
        }
    }
}

}  // namespace qd::framework
