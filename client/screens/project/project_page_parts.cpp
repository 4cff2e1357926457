#include "client/screens/project/project_page_parts.h"

#include "client/stores/project_store.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/theme/text_style.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QFrame>
#include <QScrollArea>
#include <QToolButton>

namespace qd::client {

framework::IconTextButtonOptions compactButton(qreal iconSize) {
    framework::IconTextButtonOptions options;
    options.iconSize = iconSize;
    options.mainAxisSize = framework::MainAxisSize::min;
    return options;
}

QFrame* thinDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                            .arg(framework::cssColor(framework::inkColor(QColor(0, 0, 0, 30)))));
    return line;
}

QScrollArea* scrollingArea(QWidget* content, QWidget* parent, Qt::Orientation orientation) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    if (orientation == Qt::Horizontal) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    return area;
}

namespace {

QCoro::Task<> reloadQuietly(std::shared_ptr<ProjectStore> store) {
    try {
        co_await store->getAllGroups();
    } catch (...) {
        // Recorded by the client; the store keeps its list and shows the error text briefly.
    }
}

}  // namespace

void reloadGroups(std::shared_ptr<ProjectStore> store) {
    if (store) {
        framework::detachTask(reloadQuietly(std::move(store)), QStringLiteral("reloading the groups"));
    }
}

QToolButton* panelCloseButton(QWidget* parent, std::function<void()> onClose) {
    auto* close = new QToolButton(parent);
    close->setObjectName(QStringLiteral("closePanel"));
    close->setAutoRaise(true);
    close->setIcon(framework::svgIcon(framework::materialIconPath(QStringLiteral("close")), framework::Palette::red()));
    close->setIconSize(QSize(24, 24));
    QObject::connect(close, &QToolButton::clicked, parent, [onClose] { onClose(); });
    return close;
}

}  // namespace qd::client
