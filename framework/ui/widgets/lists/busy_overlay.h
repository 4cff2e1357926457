#pragma once

#include <QWidget>

namespace qd::framework {

class ProgressCircle;

// A busy overlay: covers its parent with translucent grey and shows a 100×100 card with a spinning
// circle in the middle. It follows the parent's size and swallows input to what lies below.
class CustomProgressIndicatorWidget : public QWidget {
    Q_OBJECT

public:
    explicit CustomProgressIndicatorWidget(QWidget* parent);

    QRectF cardRect() const;
    ProgressCircle* circle() const { return circle_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgressCircle* circle_;
};

}  // namespace qd::framework
