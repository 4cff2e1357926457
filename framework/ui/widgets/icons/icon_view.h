#pragma once

#include <QIcon>
#include <QWidget>

namespace qd::framework {

// A fixed square showing an icon over its whole area, sharp at the screen's pixel ratio and greyed
// while disabled.
class IconView : public QWidget {
public:
    IconView(const QIcon& icon, qreal size, QWidget* parent = nullptr);

    void setIcon(const QIcon& icon);
    const QIcon& icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
};

}  // namespace qd::framework
