#include "tessary/widgets/input/model_selector_dialog.h"

#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/core/pane_views.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace qd::tessary {

namespace {

struct Family {
    const char* word;
    const char* icon;
    QRgb color;
};

constexpr Family kFamilies[] = {
    {"claude", "auto_awesome", 0xFFD97757},       {"gpt", "psychology", 0xFF10A37F},
    {"glm", "local_fire_department", 0xFFFF6A00}, {"qwen", "cloud_outlined", 0xFFFF6A00},
    {"gemini", "diamond_outlined", 0xFF4285F4},   {"deepseek", "water_drop_outlined", 0xFF0066FF},
};

const Family* familyOf(const std::optional<QString>& family) {
    const QString text = family.value_or(QString()).toLower();
    for (const Family& entry : kFamilies) {
        if (text.contains(QLatin1StringView(entry.word))) {
            return &entry;
        }
    }
    return nullptr;
}

QWidget* badge(const QString& label, const QString& iconName, bool active) {
    const framework::ColorScheme& colors = kit::scheme();
    const QColor color = active ? colors.primary : kit::withAlpha(colors.onSurfaceVariant, 0.5);
    QList<QWidget*> parts;
    if (!iconName.isEmpty()) {
        parts.append(kit::icon(iconName, color, 11));
    }
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    for (QWidget* part : parts) {
        row->addWidget(part);
    }
    row->addWidget(kit::text(label, {.size = 10, .color = color, .weight = 500, .wrap = false}));
    framework::BoxDecoration decoration;
    decoration.fill = active ? kit::withAlpha(colors.primaryContainer, 0.7) : colors.surfaceContainerHighest;
    decoration.radii = framework::CornerRadii::all(5);
    auto* box = kit::box(content, decoration, framework::EdgeInsets::symmetric(6, 1));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QWidget* dialogCard(QWidget* content) {
    framework::BoxDecoration decoration;
    decoration.fill = kit::scheme().surface;
    decoration.radii = framework::CornerRadii::all(16);
    decoration.shadows.append(framework::BoxShadow{QColor(0, 0, 0, 50), QPointF(0, 4), 18, 0});
    return kit::box(content, decoration, framework::EdgeInsets::all(20));
}

}  // namespace

ModelSelectorDialog::ModelSelectorDialog(QList<Model> models, std::optional<QString> selectedModelId, QString title,
                                         QWidget* parent)
    : QWidget(parent), models_(std::move(models)), selected_(std::move(selectedModelId)) {
    const framework::ColorScheme& colors = kit::scheme();
    framework::BoxDecoration tile;
    tile.fill = colors.secondary;
    tile.radii = framework::CornerRadii::all(8);
    auto* tileBox = kit::box(kit::icon(QStringLiteral("model_training"), colors.onSecondary, 18), tile,
                             framework::EdgeInsets::all(6));
    QLabel* titleLabel = kit::text(title, {.size = 18, .color = colors.onSurface, .weight = 600, .wrap = false});
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QWidget* count = kit::chip(QString::number(models_.size()) + QStringLiteral(" 个模型"), colors.secondary, 0.12, false, 11);
    count->setObjectName(QStringLiteral("model-count"));
    QWidget* titleRow = kit::row({tileBox, titleLabel, count}, 10);

    auto* listBody = new QWidget;
    auto* list = new QVBoxLayout(listBody);
    list->setContentsMargins(0, 0, 6, 0);
    list->setSpacing(6);
    const auto groups = groupByProvider(models_);
    groupOrder_ = groups.keys();
    std::sort(groupOrder_.begin(), groupOrder_.end(), [](const QString& a, const QString& b) {
        return QStringView(a).compare(QStringView(b)) < 0;
    });
    for (const QString& providerId : std::as_const(groupOrder_)) {
        const QColor brand = providerBrandColor(providerId).value_or(colors.primary);
        framework::BoxDecoration brandTile;
        brandTile.fill = kit::withAlpha(brand, 0.12);
        brandTile.border = framework::BoxBorder::uniform(kit::withAlpha(brand, 0.4), 1);
        brandTile.radii = framework::CornerRadii::all(6);
        auto* icon = kit::box(kit::icon(providerIcon(providerId), brand, 14), brandTile, framework::EdgeInsets::all(4));
        QWidget* header = kit::row(
            {icon, kit::text(providerDisplayName(providerId), {.size = 13, .color = colors.onSurfaceVariant, .weight = 600,
                                                               .wrap = false}),
             nullptr},
            8);
        header->setObjectName(QStringLiteral("provider-header"));
        list->addWidget(header);
        for (const Model& model : *groups.find(providerId)) {
            rowIds_.append(model.id);
            const QString id = model.id;
            list->addWidget(new ModelItem(model, selected_ && *selected_ == model.id, [this, id] { pressRow(id); }));
        }
        list->addWidget(kit::gap(8));
    }
    list->addStretch(1);
    QScrollArea* scroll = transparentScroller(listBody);
    const int wanted = listBody->sizeHint().height();
    scroll->setFixedHeight(std::min(wanted + 4, 500 - 80));

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(titleRow);
    layout->addWidget(scroll);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialogCard(column));
    setFixedWidth(600);
}

QCoro::Task<std::optional<QString>> ModelSelectorDialog::show(QWidget* context, QList<Model> models,
                                                              std::optional<QString> currentModelId) {
    if (models.isEmpty()) {
        co_return std::nullopt;
    }
    auto* dialog = new ModelSelectorDialog(std::move(models), std::move(currentModelId));
    const QVariant value = co_await framework::ModalOverlay::open(context, dialog, true);
    if (!value.isValid()) {
        co_return std::nullopt;
    }
    co_return value.toString();
}

void ModelSelectorDialog::pressRow(const QString& modelId) {
    if (framework::ModalOverlay* overlay = framework::ModalOverlay::of(this)) {
        overlay->close(modelId);
    }
}

framework::OrderedMap<QString, QList<Model>> ModelSelectorDialog::groupByProvider(const QList<Model>& models) {
    framework::OrderedMap<QString, QList<Model>> groups;
    for (const Model& model : models) {
        groups[model.providerID].append(model);
    }
    return groups;
}

QString ModelSelectorDialog::providerDisplayName(const QString& providerId) {
    static const QHash<QString, QString> names{{"anthropic", "Anthropic"},
                                               {"openai", "OpenAI"},
                                               {"volcengine", QStringLiteral("火山引擎")},
                                               {"aliyun", QStringLiteral("阿里云百炼")}};
    return names.value(providerId, providerId.toUpper());
}

QString ModelSelectorDialog::providerIcon(const QString& providerId) {
    static const QHash<QString, QString> icons{{"anthropic", "auto_awesome"},
                                               {"openai", "psychology"},
                                               {"volcengine", "local_fire_department"},
                                               {"aliyun", "cloud_outlined"}};
    return icons.value(providerId, QStringLiteral("hub"));
}

std::optional<QColor> ModelSelectorDialog::providerBrandColor(const QString& providerId) {
    static const QHash<QString, QRgb> colors{
        {"anthropic", 0xFFD97757}, {"openai", 0xFF10A37F}, {"volcengine", 0xFFFF6A00}, {"aliyun", 0xFFFF6A00}};
    const auto it = colors.constFind(providerId);
    return it == colors.constEnd() ? std::nullopt : std::optional<QColor>(QColor::fromRgba(*it));
}

QString ModelSelectorDialog::contextBadgeText(qint64 contextTokens) {
    const qint64 k = qint64(std::round(double(contextTokens) / 1000.0));
    if (k < 1000) {
        return QString::number(k) + u'K';
    }
    return QString::number(double(k) / 1000.0, 'f', 1) + u'M';
}

QString ModelSelectorDialog::familyIcon(const std::optional<QString>& family) {
    const Family* entry = familyOf(family);
    return entry ? QString::fromLatin1(entry->icon) : QStringLiteral("model_training");
}

std::optional<QColor> ModelSelectorDialog::familyColor(const std::optional<QString>& family) {
    const Family* entry = familyOf(family);
    return entry ? std::optional<QColor>(QColor::fromRgba(entry->color)) : std::nullopt;
}

ModelItem::ModelItem(const Model& model, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), selected_(selected), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("model-item"));
    const framework::ColorScheme& colors = kit::scheme();
    const QColor accent = ModelSelectorDialog::familyColor(model.family).value_or(colors.secondary);
    framework::BoxDecoration iconBox;
    iconBox.radii = framework::CornerRadii::all(10);
    iconBox.fill = selected ? colors.secondary : kit::withAlpha(accent, 0.12);
    auto* iconTile = kit::box(kit::icon(ModelSelectorDialog::familyIcon(model.family),
                                        selected ? colors.onSecondary : accent, 20),
                              iconBox, framework::EdgeInsets::all(8));
    iconTile->setFixedSize(36, 36);

    badges_ = {{QStringLiteral("Tool"), model.capabilities.toolcall},
               {QStringLiteral("推理"), model.capabilities.reasoning},
               {QStringLiteral("附件"), model.capabilities.attachment}};
    auto* badgeRow = new QWidget;
    auto* flow = new framework::FlowLayout(badgeRow, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [label, active] : std::as_const(badges_)) {
        flow->addWidget(badge(label, QString(), active));
    }
    flow->addWidget(badge(ModelSelectorDialog::contextBadgeText(model.limit.context), QStringLiteral("memory"), true));
    QLabel* name = kit::text(model.name, {.size = 14, .color = selected ? colors.secondary : colors.onSurface,
                                          .weight = 600, .wrap = false});
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* texts = kit::column({name, badgeRow}, 4);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(iconTile, 0, Qt::AlignTop);
    row->addWidget(texts, 1);
    if (selected) {
        row->addWidget(kit::icon(QStringLiteral("check_circle"), colors.secondary, 20));
    }
    frame_ = kit::box(content, {}, framework::EdgeInsets::all(10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    restyle();
}

void ModelItem::restyle() {
    const framework::ColorScheme& colors = kit::scheme();
    framework::BoxDecoration decoration;
    decoration.radii = framework::CornerRadii::all(12);
    if (selected_) {
        decoration.fill = kit::withAlpha(colors.secondaryContainer, 0.6);
        decoration.border = framework::BoxBorder::uniform(colors.secondary, 1.5);
        decoration.shadows.append(framework::BoxShadow{kit::withAlpha(colors.secondary, 0.15), QPointF(0, 2), 8, 0});
    } else if (hovered_) {
        decoration.fill = kit::withAlpha(colors.onSurface, 0.06);
        decoration.border = framework::BoxBorder::uniform(kit::withAlpha(colors.outlineVariant, 0.8), 1);
        decoration.shadows.append(framework::BoxShadow{QColor(0, 0, 0, 20), QPointF(0, 2), 6, 0});
    } else {
        decoration.fill = kit::withAlpha(colors.onSurface, 0.03);
        decoration.border = framework::BoxBorder::uniform(kit::withAlpha(colors.outlineVariant, 0.5), 1);
    }
    frame_->setDecoration(decoration);
}

void ModelItem::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    restyle();
    QWidget::enterEvent(event);
}

void ModelItem::leaveEvent(QEvent* event) {
    hovered_ = false;
    restyle();
    QWidget::leaveEvent(event);
}

void ModelItem::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
    }
}

}  // namespace qd::tessary
