#include "framework/ui/widgets/lists/number_paginator.h"

#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/painted_button.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace qd::framework {

namespace {

QToolButton* chevronButton(const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

NumberPaginator::NumberPaginator(Options options, QWidget* parent)
    : QWidget(parent), options_(options), numberPages_(std::max(1, options.numberPages)) {
    options_.maxEntries = std::max(5, options_.maxEntries);
    current_ = std::clamp(options.initialPage, 0, numberPages_ - 1);
    setFixedHeight(options_.height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    back_ = chevronButton(QStringLiteral("上一页"), this);
    forward_ = chevronButton(QStringLiteral("下一页"), this);
    numbers_ = new QHBoxLayout;
    numbers_->setSpacing(4);
    row->addStretch();
    row->addWidget(back_);
    row->addLayout(numbers_);
    row->addWidget(forward_);
    row->addStretch();
    connect(back_, &QAbstractButton::clicked, this, [this] { choosePage(current_ - 1); });
    connect(forward_, &QAbstractButton::clicked, this, [this] { choosePage(current_ + 1); });
    rebuild();
}

QList<int> NumberPaginator::visibleEntries(int pages, int current, int maxEntries) {
    pages = std::max(1, pages);
    maxEntries = std::max(5, maxEntries);
    current = std::clamp(current, 0, pages - 1);
    QList<int> entries;
    if (pages <= maxEntries) {
        for (int i = 0; i < pages; ++i) {
            entries << i;
        }
        return entries;
    }
    // One gap: the first or the last maxEntries - 2 pages and the far end. Two gaps: the first,
    // the pages around the current one, the last.
    const int run = maxEntries - 2;
    if (current < run - 1) {
        for (int i = 0; i < run; ++i) {
            entries << i;
        }
        entries << -1 << pages - 1;
    } else if (current > pages - run) {
        entries << 0 << -1;
        for (int i = pages - run; i < pages; ++i) {
            entries << i;
        }
    } else {
        const int inner = maxEntries - 4;
        const int first = current - (inner - 1) / 2;
        entries << 0 << -1;
        for (int i = first; i < first + inner; ++i) {
            entries << i;
        }
        entries << -1 << pages - 1;
    }
    return entries;
}

void NumberPaginator::setNumberPages(int pages) {
    numberPages_ = std::max(1, pages);
    current_ = std::min(current_, numberPages_ - 1);
    rebuild();
}

void NumberPaginator::setCurrentPage(int index) {
    current_ = std::clamp(index, 0, numberPages_ - 1);
    rebuild();
}

void NumberPaginator::choosePage(int index) {
    if (index < 0 || index >= numberPages_ || index == current_) {
        return;
    }
    current_ = index;
    rebuild();
    emit pageChanged(index);
}

QAbstractButton* NumberPaginator::pageButton(int index) const {
    for (const auto& [page, button] : buttons_) {
        if (page == index) {
            return button;
        }
    }
    return nullptr;
}

void NumberPaginator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        rebuild();
    }
}

void NumberPaginator::rebuild() {
    while (QLayoutItem* item = numbers_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    buttons_.clear();
    const QColor main = AppColors::mainColor();
    for (const int page : visibleEntries(numberPages_, current_, options_.maxEntries)) {
        if (page < 0) {
            auto* gap = new TextLabel(QStringLiteral("…"), {{}, 14, 400, Palette::black54()}, this);
            gap->setAlignment(Qt::AlignCenter);
            gap->setFixedWidth(24);
            numbers_->addWidget(gap);
            continue;
        }
        const bool chosen = page == current_;
        auto* button = new PaintedButton(this);
        button->setBoxDecoration({chosen ? main : QColor(Qt::transparent), {}, CornerRadii::all(18), {}});
        button->setContentPadding(EdgeInsets::symmetric(8, 6));
        button->setMinimumBoxSize(QSize(36, 36));
        button->setOverlayColor(main);
        button->setCursor(Qt::PointingHandCursor);
        button->setText(QString::number(page + 1));
        auto* label = new TextLabel(
            QString::number(page + 1),
            {{}, 14, chosen ? 700 : 400, chosen ? Palette::white() : Palette::black87()}, button);
        label->setAlignment(Qt::AlignCenter);
        button->addChild(label);
        connect(button, &QAbstractButton::clicked, this, [this, page] { choosePage(page); });
        numbers_->addWidget(button);
        buttons_ << qMakePair(page, static_cast<QAbstractButton*>(button));
    }
    const QColor ink = inkColor(Palette::black54());
    back_->setIcon(appIcon(AppIcon::chevronLeft, ink));
    forward_->setIcon(appIcon(AppIcon::chevronRight, ink));
    back_->setEnabled(current_ > 0);
    forward_->setEnabled(current_ < numberPages_ - 1);
}

}  // namespace qd::framework
