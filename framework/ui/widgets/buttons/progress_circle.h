#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace qd::framework {

// A spinning progress circle of indeterminate progress. It animates only while visible.
class ProgressCircle : public QWidget {
    Q_OBJECT

public:
    explicit ProgressCircle(qreal diameter = 36, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void setStrokeWidth(qreal width);
    QSize sizeHint() const override;
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal diameter_;
    qreal strokeWidth_ = 4;
    std::optional<QColor> color_;
    QVariantAnimation* spin_;
};

}  // namespace qd::framework
