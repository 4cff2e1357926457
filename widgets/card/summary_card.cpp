#include "widgets/card/summary_card.h"
#include "widgets/card/card_parts.h"

#include "framework/core/errors.h"
#include "framework/core/json.h"
#include "framework/models/common/time_format.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/painted_button.h"
#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/user/user_summary.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::widgets {

namespace {

Q_LOGGING_CATEGORY(lcSummaryCard, "quillondesk.widgets.card")

using framework::TextLabel;

QString valueText(const framework::Json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return framework::toQString(value.get<std::string>());
    }
    return framework::toQString(value.dump());
}

QWidget* itemRow(const models::CategoryItemData& item, const SummaryCard::EditAction& onEdit,
                 QList<QWidget*>& links) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!item.icon.isEmpty()) {
        framework::ImageViewProps icon;
        icon.img = item.icon;
        icon.imgWidth = 40;
        icon.imgHeight = 40;
        icon.radius = 5;
        layout->addWidget(new framework::CommonImageView(icon, row), 0, Qt::AlignTop);
        layout->addSpacing(10);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    column->addWidget(
        new TextLabel(item.text.value_or(QString()), {{}, 16, 800, framework::Palette::black54()}, row));
    auto* link = new framework::PaintedButton(row);
    link->setCursor(Qt::PointingHandCursor);
    const QString text = SummaryCard::linkText(item);
    link->setText(text);
    link->addChild(new TextLabel(text, {{}, 14, 400, framework::AppColors::mainColor()}, link));
    link->setOverlayColor(Qt::transparent);
    const qint64 nodeId = item.nodeId;
    QObject::connect(link, &QAbstractButton::clicked, link, [onEdit, nodeId] {
        if (onEdit) {
            onEdit(nodeId);
        }
    });
    links << link;
    column->addWidget(link, 0, Qt::AlignLeft);
    layout->addLayout(column, 1);
    return row;
}

}  // namespace

QString SummaryCard::linkText(const models::CategoryItemData& item) {
    const QString value = valueText(item.value);
    if (!item.label || *item.label == value) {
        return value;
    }
    return *item.label + QStringLiteral("（") + value + QStringLiteral("）");
}

SummaryCard::SummaryCard(const models::UserSummary& summary, EditAction onEdit, QWidget* parent)
    : RecordCardFrame(parent) {
    QList<models::CategoryItemData> items;
    try {
        items = summary.categories();
    } catch (const framework::Error& error) {
        // A summary whose items cannot be read is still listed, with an empty body.
        qCDebug(lcSummaryCard) << "summary items unreadable:" << error.message();
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(10, 20, 10, 0);
    column->setSpacing(0);
    for (const models::CategoryItemData& item : items) {
        column->addWidget(itemRow(item, onEdit, links_));
        column->addSpacing(10);
    }
    column->addStretch();

    QWidget* body = content;
    if (onEdit) {
        QScrollArea* scroll = verticalScroll(content);
        scroll->setFixedHeight(300);
        body = scroll;
    }

    RecordCardParts parts;
    parts.head = headTitle(summary.text);
    parts.body = body;
    parts.time = framework::formatLocalTime(summary.createTime, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (onEdit) {
        editButton_ = actionButton(QStringLiteral("修改"), [onEdit] { onEdit(-1); });
        parts.actions = {fixedGap(10, 0), editButton_, fixedGap(10, 0)};
        parts.margin = 10;
    } else {
        parts.actions = {fixedGap(0, 30)};
        parts.margin = 5;
    }
    build(std::move(parts));
}

}  // namespace qd::widgets
