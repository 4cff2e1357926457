#include "client/screens/dashboard/slogan_header.h"

#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qd::client {

SloganHeader::SloganHeader(QWidget* parent) : QWidget(parent) {
    const QColor main(0x43, 0x8A, 0xFF);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch();
    row->addWidget(new framework::IconView(
        framework::svgIcon(framework::materialIconPath(QStringLiteral("science_outlined")), main), 36));
    auto* title = new QLabel(QStringLiteral("Quillon科研"), this);
    title->setObjectName(QStringLiteral("sloganTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(32);
    titleFont.setWeight(QFont::ExtraBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(main.name()));
    row->addWidget(title);
    row->addStretch();
    column->addLayout(row);
    column->addSpacing(8);
    auto* subtitle = new QLabel(QStringLiteral("AI 驱动的科研数据管理"), this);
    subtitle->setAlignment(Qt::AlignHCenter);
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPixelSize(16);
    subtitleFont.setWeight(QFont::Medium);
    subtitleFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    subtitle->setFont(subtitleFont);
    subtitle->setStyleSheet(QStringLiteral("color: #475467;"));
    column->addWidget(subtitle);
}

}  // namespace qd::client
