#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace qd::framework {

// A lettered avatar for a name: 48×48, bold white letters of size 16 on the name's own colour
// (always the same for the same name) at 40% opacity. Shape and colour changes animate over 200 ms.
class TextAvatar : public QWidget {
    Q_OBJECT

public:
    enum class Shape { circle, rectangle, none };

    explicit TextAvatar(const QString& text, Shape shape = Shape::circle, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    void setShape(Shape shape);
    Shape shape() const { return shape_; }
    // The letters shown.
    QString letters() const { return initials(text_); }
    QColor backgroundColor() const;
    qreal cornerRadius() const { return radius_; }

    // Three ideographs: the last two; only ideographs otherwise: all; anything else: the first
    // code unit.
    static QString initials(const QString& text);

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void animateTo(const QColor& color, qreal radius);

    QString text_;
    Shape shape_;
    QColor color_;
    qreal radius_;
    QVariantAnimation* animation_;
};

}  // namespace qd::framework
