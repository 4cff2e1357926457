#include "tessary/widgets/core/pane_views.h"

#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/widgets/chat_view_kit.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace qd::tessary {

void replaceBody(QWidget* owner, QWidget*& body, QWidget* next) {
    auto* layout = static_cast<QVBoxLayout*>(owner->layout());
    if (!layout) {
        layout = new QVBoxLayout(owner);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    if (body) {
        layout->removeWidget(body);
        body->deleteLater();
    }
    body = next;
    layout->addWidget(next);
}

QScrollArea* transparentScroller(QWidget* body, bool horizontal) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    if (horizontal) {
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    return scroll;
}

QWidget* dialogCard(QWidget* titleRow, QWidget* content, QList<std::pair<QWidget*, QVariant>> actions) {
    const framework::ColorScheme& colors = kit::scheme();
    auto* actionRow = new QWidget;
    auto* row = new QHBoxLayout(actionRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    auto* card = new QWidget;
    for (auto& [button, value] : actions) {
        auto* clickable = new kit::Clickable(button, [card, value = value] {
            if (framework::ModalOverlay* overlay = framework::ModalOverlay::of(card)) {
                overlay->close(value);
            }
        });
        clickable->setObjectName(button->objectName());
        row->addWidget(clickable);
    }
    framework::BoxDecoration look;
    look.fill = colors.surface;
    look.radii = framework::CornerRadii::all(18);
    look.shadows.append(framework::BoxShadow{QColor(0, 0, 0, 50), QPointF(0, 4), 18, 0});
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kit::box(kit::column({titleRow, content, actionRow}, 18), look, framework::EdgeInsets::all(22)));
    card->setFixedWidth(420);
    return card;
}

QWidget* dialogButton(const QString& label, const QColor& fill, const QColor& text, const QString& name) {
    framework::BoxDecoration look;
    look.fill = fill;
    look.radii = framework::CornerRadii::all(18);
    auto* box = kit::box(kit::text(label, {.size = 14, .color = text, .weight = 600, .wrap = false}), look,
                         framework::EdgeInsets::symmetric(20, 8));
    box->setObjectName(name);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

}  // namespace qd::tessary
