#pragma once

#include <QWidget>

class QIcon;
class QLabel;

namespace qd::framework {

class IconView;

// An icon beside a text: the icon as its own `IconView` on the left, the text in the given label
// (styled by the caller, its text left exactly as it is), both centred on one line. The row takes
// the label's width; `alignment` places the pair inside it when the row is wider.
class IconLabel : public QWidget {
public:
    IconLabel(const QIcon& icon, qreal iconSize, QLabel* label, QWidget* parent = nullptr,
              Qt::Alignment alignment = Qt::AlignLeft, int spacing = 8);

    IconView* iconView() const { return icon_; }
    QLabel* label() const { return label_; }

private:
    IconView* icon_;
    QLabel* label_;
};

}  // namespace qd::framework
