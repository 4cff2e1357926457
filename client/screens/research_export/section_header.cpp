#include "client/screens/research_export/section_header.h"

#include "framework/ui/theme/app_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qd::client::research_export {

SectionHeader::SectionHeader(const QString& title, std::function<void()> onMore, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("sectionTitle"));
    QFont font = label->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    row->addWidget(label);
    row->addStretch();
    more_ = new QPushButton(QStringLiteral("查看更多"), this);
    more_->setObjectName(QStringLiteral("sectionMore"));
    more_->setFlat(true);
    more_->setCursor(Qt::PointingHandCursor);
    more_->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding: 4px 8px; }")
            .arg(framework::AppColors::mainColor().name()));
    connect(more_, &QPushButton::clicked, this, [onMore = std::move(onMore)] {
        if (onMore) {
            onMore();
        }
    });
    row->addWidget(more_);
}

}  // namespace qd::client::research_export
