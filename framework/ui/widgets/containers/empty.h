#pragma once

#include <QScrollArea>

namespace qd::framework {

class TextLabel;

struct EmptyOptions {
    bool padding = true;
    qreal paddingTop = 100;
};

// The notice shown in place of an empty list: a smiling-face outline, a gap of 10 and the message,
// with `paddingTop` above and 24 below when `padding`. Centred in the height its parent offers;
// scrolls when it does not fit.
class Empty : public QScrollArea {
    Q_OBJECT

public:
    using Options = EmptyOptions;

    explicit Empty(const QString& message, Options options = {}, QWidget* parent = nullptr);
    Empty(const QString& message, QWidget* parent) : Empty(message, Options{}, parent) {}

    // The icon and message column (for probes).
    QWidget* column() const { return column_; }
    QWidget* icon() const { return icon_; }
    TextLabel* message() const { return message_; }

    QSize sizeHint() const override;

private:
    QWidget* column_;
    QWidget* icon_;
    TextLabel* message_;
};

}  // namespace qd::framework
