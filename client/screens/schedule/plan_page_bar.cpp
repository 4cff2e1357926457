#include "client/screens/schedule/plan_page_bar.h"

#include "client/screens/project/project_page_parts.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::client {

PlanPageBar::PlanPageBar(int pages, int current, std::function<void(int)> onChoose, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("planPageBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);
    const QColor main = framework::AppColors::mainColor();
    for (int index = 0; index < std::max(1, pages); ++index) {
        auto* button = new QToolButton(this);
        button->setText(QString::number(index + 1));
        button->setFixedSize(32, 32);
        const bool selected = index == current;
        button->setStyleSheet(
            QStringLiteral(
                "QToolButton { border: 1px solid %1; border-radius: 6px; background: %2; color: %3; }")
                .arg(main.name(), selected ? main.name() : QStringLiteral("transparent"),
                     selected ? QStringLiteral("white")
                              : framework::inkColor(framework::Palette::black87()).name()));
        connect(button, &QToolButton::clicked, this, [onChoose, index] {
            if (onChoose) {
                onChoose(index);
            }
        });
        buttons_ << button;
        row->addWidget(button);
    }
}

QWidget* pagedList(QWidget* list, int pages, int current, std::function<void(int)> onChoose,
                   QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollingArea(list, page, Qt::Vertical), 1);
    outer->addWidget(new PlanPageBar(pages, current, std::move(onChoose), page), 0, Qt::AlignHCenter);
    return page;
}

}  // namespace qd::client
