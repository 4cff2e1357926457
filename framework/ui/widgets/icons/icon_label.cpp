#include "framework/ui/widgets/icons/icon_label.h"

#include "framework/ui/widgets/icons/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qd::framework {

IconLabel::IconLabel(const QIcon& icon, qreal iconSize, QLabel* label, QWidget* parent,
                     Qt::Alignment alignment, int spacing)
    : QWidget(parent), icon_(new IconView(icon, iconSize, this)), label_(label) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    if (alignment & (Qt::AlignHCenter | Qt::AlignRight)) {
        row->addStretch();
    }
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    label_->setParent(this);
    row->addWidget(label_, alignment & Qt::AlignLeft ? 1 : 0, Qt::AlignVCenter);
    if (alignment & Qt::AlignHCenter) {
        row->addStretch();
    }
}

}  // namespace qd::framework
