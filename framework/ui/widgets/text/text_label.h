#pragma once

#include "framework/ui/theme/text_style.h"

#include <QWidget>

namespace qd::framework {

// A text view with a fixed style: wraps to at most `maxLines` lines (0: no limit) and ends the
// last shown line with an ellipsis when the text does not fit, or cuts it without one when
// `elide` is off. Height follows the width (height-for-width), so it sits well in layouts.
class TextLabel : public QWidget {
    Q_OBJECT

public:
    explicit TextLabel(const QString& text = {}, const TextStyle& style = {}, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);
    int maxLines() const { return maxLines_; }
    void setMaxLines(int lines);
    void setElide(bool elide);
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // One line at most is one line high whatever the width.
    bool hasHeightForWidth() const override { return maxLines_ != 1; }
    int heightForWidth(int width) const override;

    // The lines as shown at `width` (after cutting and eliding), for tests and callers that measure.
    QStringList shownLines(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont font() const;
    void refresh();

    QString text_;
    TextStyle style_;
    int maxLines_ = 0;
    bool elide_ = true;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace qd::framework
