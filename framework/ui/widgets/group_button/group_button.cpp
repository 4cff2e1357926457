#include "framework/ui/widgets/group_button/group_button.h"

#include "framework/ui/widgets/group_button/group_button_item.h"
#include "framework/ui/widgets/layout/flow_layout.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace qd::framework {

GroupButton::GroupButton(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
    Q_ASSERT(config_.onSelected);
    setController(config_.controller);
}

void GroupButton::setController(GroupButtonController* controller) {
    if (controller_ != nullptr && controller_ == controller) {
        return;
    }
    disconnect(controllerConnection_);
    if (controller == nullptr) {
        if (ownController_ == nullptr || controller_ != ownController_) {
            delete ownController_;
            ownController_ = new GroupButtonController({}, this);
        }
        controller = ownController_;
    }
    controller_ = controller;
    config_.controller = controller;
    controllerConnection_ = connect(controller, &GroupButtonController::changed, this, [this] {
        if (config_.itemBuilder) {
            rebuild();
        } else {
            refreshStates();
        }
    });
    rebuild();
}

void GroupButton::setButtonValues(const QVariantList& values) {
    config_.buttonValues = values;
    rebuild();
}

QWidget* GroupButton::buttonAt(int index) const { return buttons_.value(index); }

void GroupButton::pressIndex(int index) {
    if (controller_ == nullptr || index < 0 || index >= config_.buttonValues.size()) {
        return;
    }
    if (controller_->isDisabled(index)) {
        controller_->notifyDisablePressed(index);
        return;
    }
    const bool selected = controller_->press(index, mode());
    config_.onSelected(config_.buttonValues.at(index), index, selected);
}

void GroupButton::rebuild() {
    int focusIndex = -1;
    for (int i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->hasFocus()) {
            focusIndex = i;
        }
    }
    qDeleteAll(cells_);
    cells_.clear();
    buttons_.clear();
    delete layout();

    const GroupButtonOptions& o = config_.options;
    QLayout* layout = nullptr;
    switch (o.groupingType) {
    case GroupingType::row:
        layout = new QHBoxLayout(this);
        break;
    case GroupingType::column:
        layout = new QVBoxLayout(this);
        break;
    case GroupingType::wrap:
        layout = new FlowLayout(this, o.spacing, o.runSpacing);
        break;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        box->addStretch();
    }
    const int gap = int(std::lround(o.spacing));
    for (int i = 0; i < config_.buttonValues.size(); ++i) {
        const bool selected = controller_->isSelected(i, mode());
        QWidget* view = nullptr;
        QWidget* cell = nullptr;
        if (config_.itemBuilder) {
            view = config_.itemBuilder(selected, i, this);
            view->setParent(this);
            view->installEventFilter(this);
            view->setFocusPolicy(Qt::StrongFocus);
            view->setCursor(Qt::PointingHandCursor);
            cell = view;
        } else {
            auto* item = new GroupButtonItem(config_.buttonValues.at(i).toString(), o, this);
            item->setSelected(selected);
            item->setDisabledLook(controller_->isDisabled(i));
            connect(item, &QAbstractButton::clicked, this, [this, i] { pressIndex(i); });
            view = item;
            cell = item;
            if (gap > 0 && o.groupingType != GroupingType::wrap) {
                // Rows pad each button left and right, columns above and below.
                cell = new QWidget(this);
                auto* pad = new QHBoxLayout(cell);
                pad->setContentsMargins(o.groupingType == GroupingType::row ? QMargins(gap, 0, gap, 0)
                                                                            : QMargins(0, gap, 0, gap));
                pad->addWidget(item);
            }
        }
        view->setProperty("groupIndex", i);
        buttons_.append(view);
        if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
            box->addWidget(cell, 0, Qt::AlignCenter);
        } else {
            layout->addWidget(cell);
        }
        cells_.append(cell);
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        box->addStretch();
    }
    if (focusIndex >= 0 && focusIndex < buttons_.size()) {
        buttons_[focusIndex]->setFocus();
    }
}

void GroupButton::refreshStates() {
    for (int i = 0; i < buttons_.size(); ++i) {
        if (auto* item = qobject_cast<GroupButtonItem*>(buttons_[i])) {
            item->setSelected(controller_->isSelected(i, mode()));
            item->setDisabledLook(controller_->isDisabled(i));
        }
    }
}

bool GroupButton::eventFilter(QObject* watched, QEvent* event) {
    auto* view = qobject_cast<QWidget*>(watched);
    if (view == nullptr || !buttons_.contains(view)) {
        return QWidget::eventFilter(watched, event);
    }
    const int index = view->property("groupIndex").toInt();
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && view->rect().contains(mouse->position().toPoint())) {
            pressIndex(index);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            pressIndex(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qd::framework
