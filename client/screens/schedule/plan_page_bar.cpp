#include "client/screens/schedule/plan_page_bar.h"

#include "client/screens/project/project_page_parts.h"
#include "framework/ui/widgets/lists/number_paginator.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::client {

QWidget* pagedList(QWidget* list, int pages, int current, std::function<void(int)> onChoose,
                   QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollingArea(list, page, Qt::Vertical), 1);
    auto* bar = new framework::NumberPaginator({pages, current, 36}, page);
    bar->setObjectName(QStringLiteral("planPageBar"));
    QObject::connect(bar, &framework::NumberPaginator::pageChanged, page,
                     [onChoose](int index) { onChoose(index); });
    outer->addWidget(bar, 0, Qt::AlignHCenter);
    return page;
}

}  // namespace qd::client
