#pragma once

#include "framework/core/clock.h"
#include "widgets/markdown/md_object.h"
#include "widgets/markdown/md_text_style.h"

#include <QColor>
#include <QObject>

#include <vector>

namespace qd::widgets {

// One fenced code block: a header with the language (or "code") and a copy button, and the code
// in a monospaced font below it, scrolling sideways instead of wrapping. Read-only, no colouring.
class CodeField : public MdObject {
public:
    struct Colors {
        QColor background;
        QColor header;
        QColor border;
        QColor copyButton;
    };
    CodeField(QString language, QString code, Colors colors, MdTextStyle labelStyle, MdTextStyle codeStyle,
              framework::Clock& clock);
    ~CodeField() override;

    QSizeF size(qreal availableWidth) override;
    void paint(QPainter& painter, const QRectF& rect) override;
    bool press(QPointF at) override;
    bool clickableAt(QPointF at) const override;
    bool scrollBy(qreal dx) override;
    QString copyText() const override { return code_; }

    // Puts the code on the clipboard; the button reads "Copied!" for 2 seconds.
    void copy();
    bool copied() const { return copied_; }
    QString buttonLabel() const;
    // The copy button in the object's own coordinates (valid after a layout).
    QRectF copyButtonRect() const;
    qreal scrollOffset() const { return scroll_; }

private:
    qreal headerHeight() const;
    qreal contentWidth() const;

    QString language_;
    QString code_;
    Colors colors_;
    MdTextStyle labelStyle_;
    MdTextStyle codeStyle_;
    framework::Clock& clock_;
    QObject lifetime_;
    std::vector<framework::TimerHandle> waits_;
    bool copied_ = false;
    qreal width_ = 0;
    qreal scroll_ = 0;
};

}  // namespace qd::widgets
