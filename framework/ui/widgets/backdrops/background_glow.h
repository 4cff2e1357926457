#pragma once

#include <QImage>
#include <QWidget>

class QPainter;
class QRectF;

namespace qd::framework {

// The cool blurred backdrop laid behind the profile, the dashboard and many later screens: three
// soft discs of the main colour on a pale blue ground (in the dark theme on the theme's surface).
// It takes no input; the blurred picture is made once per size and theme.
class BackgroundGlow : public QWidget {
    Q_OBJECT

public:
    explicit BackgroundGlow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QImage cache_;
};

// One filled disc of `color` at `alpha` in `box` (the painter's pen is left as it is).
void paintSoftDisc(QPainter& painter, const QColor& color, double alpha, const QRectF& box);

}  // namespace qd::framework
