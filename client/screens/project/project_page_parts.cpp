#include "client/screens/project/project_page_parts.h"

#include "client/stores/project_store.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/form/form_state.h"
#include "framework/ui/theme/text_style.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "widgets/date/date_range_picker_dialog.h"
#include "widgets/date/picker/date_range_picker_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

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
    close->setIcon(
        framework::svgIcon(framework::materialIconPath(QStringLiteral("close")), framework::Palette::red()));
    close->setIconSize(QSize(24, 24));
    QObject::connect(close, &QToolButton::clicked, parent, [onClose] { onClose(); });
    return close;
}

QVBoxLayout* formPanelColumn(QWidget* content, const QString& objectName, QWidget* title,
                             std::function<void()> onClose) {
    content->setObjectName(objectName);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch();
    header->addWidget(panelCloseButton(content, std::move(onClose)));
    column->addLayout(header);
    return column;
}

QCoro::Task<std::optional<widgets::DateRange>> pickProjectRange(QWidget* anchor, framework::Clock& clock,
                                                                std::optional<widgets::DateRange> initial,
                                                                int maxDays) {
    framework::Clock* clockPointer = &clock;
    widgets::RangePickerBuilder builder = [clockPointer, initial, maxDays](
                                              QWidget*, widgets::RangeReport report) -> QWidget* {
        widgets::DateRangePickerWidget::Options options;
        options.onRangeChanged = std::move(report);
        if (initial) {
            options.initialRange = *initial;
        }
        options.maxDays = maxDays;
        return new widgets::DateRangePickerWidget(std::move(options), *clockPointer);
    };
    widgets::RangeFooterBuilder footer = [](const std::optional<widgets::DateRange>& range) -> QWidget* {
        return new widgets::DateRangePickerDialogFooter(range);
    };
    const QPoint offset = anchor->mapToGlobal(QPoint(std::max(0, anchor->width() / 2 - 300), 80));
    co_return co_await widgets::showDateRangePickerDialog(anchor, builder, footer, QColor(0, 0, 0, 80),
                                                          offset);
}

void addNameAndDescription(framework::FormState* form, QVBoxLayout* column,
                           framework::TextEditingController* name,
                           framework::TextEditingController* description, QWidget* parent) {
    framework::FormTextFieldParams nameField;
    nameField.name = QStringLiteral("name");
    nameField.label = QStringLiteral("名称");
    nameField.require = true;
    nameField.minLength = 2;
    nameField.maxLength = 20;
    nameField.controller = name;
    column->addWidget(new framework::FormTextField(form, nameField, parent));
    framework::FormTextFieldParams descriptionField;
    descriptionField.name = QStringLiteral("description");
    descriptionField.label = QStringLiteral("描述");
    descriptionField.require = true;
    descriptionField.minLength = 2;
    descriptionField.maxLength = 500;
    descriptionField.maxLines = 5;
    descriptionField.controller = description;
    column->addWidget(new framework::FormTextField(form, descriptionField, parent));
}

}  // namespace qd::client
