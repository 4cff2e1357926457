#include "tessary/widgets/skill/skill_panels.h"

#include "framework/core/uncaught_error.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/stores/resource_registry_store.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/retire_widget.h"
#include "tessary/widgets/debug/debug_info_dialog.h"
#include "tessary/widgets/skill/skill_test_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>

namespace qd::tessary {

namespace skill_colours {
QColor accent() { return QColor(0xAB, 0x47, 0xBC); }
QColor dark() { return QColor(0x6A, 0x1B, 0x9A); }
QColor light() { return QColor(0xF3, 0xE5, 0xF5); }
}  // namespace skill_colours

QString skillSourceBadgeText(SkillSourceType type) {
    switch (type) {
    case SkillSourceType::system: return QStringLiteral("⚡系统");
    case SkillSourceType::kivoCommitted: return QStringLiteral("🤖沉淀");
    case SkillSourceType::kivoDraft: return QStringLiteral("✍️草稿");
    case SkillSourceType::account: break;
    }
    return QStringLiteral("👤账号");
}

namespace {

struct SourceLook {
    QString icon;
    QString label;
    QColor colour;
};

// The badge draws the sign before each word as an icon; the whole text stays its tooltip.
SourceLook sourceLook(SkillSourceType type) {
    switch (type) {
    case SkillSourceType::system: return {QStringLiteral("bolt"), QStringLiteral("系统"), QColor(0x21, 0x96, 0xF3)};
    case SkillSourceType::kivoCommitted:
        return {QStringLiteral("smart_toy_outlined"), QStringLiteral("沉淀"), QColor(0x4C, 0xAF, 0x50)};
    case SkillSourceType::kivoDraft: return {QStringLiteral("draw"), QStringLiteral("草稿"), QColor(0xFF, 0x98, 0x00)};
    case SkillSourceType::account: break;
    }
    return {QStringLiteral("person"), QStringLiteral("账号"), QColor(0x9C, 0x27, 0xB0)};
}

QWidget* header(const QString& title, int count) {
    const QColor accent = skill_colours::accent();
    QWidget* badge = kit::chip(QString::number(count), accent, 0.14, false, 11);
    badge->setObjectName(QStringLiteral("countBadge"));
    QLabel* titleLabel = kit::text(title, {.size = 14, .color = accent, .weight = 600});
    titleLabel->setObjectName(QStringLiteral("panelTitle"));
    return kit::row({kit::icon(QStringLiteral("auto_awesome"), accent, 18), titleLabel, nullptr, badge}, 8);
}

QWidget* emptyBody() {
    const QColor muted = kit::scheme().onSurfaceVariant;
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch(1);
    layout->addWidget(kit::icon(QStringLiteral("inbox"), kit::withAlpha(muted, 0.5), 40), 0, Qt::AlignHCenter);
    QLabel* text = kit::text(QStringLiteral("暂无技能"), {.size = 13, .color = muted});
    text->setObjectName(QStringLiteral("emptyText"));
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return holder;
}

QWidget* scrollingColumn(const QList<QWidget*>& children) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* child : children) {
        layout->addWidget(child);
    }
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(column);
    return scroll;
}

int classOf(const QString& key) {
    if (key.startsWith(QStringLiteral("system:"))) {
        return 0;
    }
    return key == u"account" ? 1 : 2;
}

}  // namespace

SkillInfoCard::SkillInfoCard(const SkillInfo& skill, int callCount, std::optional<SkillSourceType> sourceType,
                             QWidget* parent)
    : QWidget(parent), skill_(skill) {
    setObjectName(QStringLiteral("skillInfoCard"));
    const auto& colors = kit::scheme();
    const QColor accent = skill_colours::accent();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    framework::BoxDecoration tile;
    tile.fill = kit::withAlpha(accent, 0.14);
    tile.radii = framework::CornerRadii::all(6);
    row->addWidget(kit::box(kit::icon(QStringLiteral("auto_awesome"), accent, 16), tile, framework::EdgeInsets::all(6)), 0,
                   Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = kit::text(skill.name, {.size = 13, .color = colors.brightness == framework::Brightness::Dark
                                                                      ? skill_colours::light()
                                                                      : skill_colours::dark(),
                                          .weight = 600, .mono = true, .wrap = false});
    name->setObjectName(QStringLiteral("skillName"));
    texts->addWidget(name);
    if (!skill.description.isEmpty()) {
        QLabel* description = kit::text(skill.description, {.size = 12, .color = colors.onSurfaceVariant});
        description->setObjectName(QStringLiteral("skillDescription"));
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(description);
    }
    auto* badges = new QHBoxLayout;
    badges->setSpacing(6);
    if (sourceType) {
        const SourceLook look = sourceLook(*sourceType);
        framework::BoxDecoration decoration;
        decoration.fill = kit::withAlpha(look.colour, 0.14);
        decoration.radii = framework::CornerRadii::all(8);
        QWidget* badge = kit::box(kit::row({kit::icon(look.icon, look.colour, 11),
                                            kit::text(look.label, {.size = 10, .color = look.colour, .weight = 600, .wrap = false})},
                                           2),
                                  decoration, framework::EdgeInsets::symmetric(6, 1));
        badge->setObjectName(QStringLiteral("sourceBadge"));
        badge->setToolTip(skillSourceBadgeText(*sourceType));
        badge->setAccessibleName(skillSourceBadgeText(*sourceType));
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        badges->addWidget(badge);
    }
    if (callCount > 0) {
        QWidget* count = kit::chip(QStringLiteral("%1 次").arg(callCount), colors.onSurfaceVariant, 0.1, false, 10);
        count->setObjectName(QStringLiteral("callCount"));
        badges->addWidget(count);
    }
    badges->addStretch(1);
    texts->addLayout(badges);
    row->addLayout(texts, 1);
    const QString skillName = skill.name;
    QWidget* test = kit::iconButton(QStringLiteral("science_outlined"), accent, QStringLiteral("测试技能"), 18, [this, skillName] {
        SkillTestPanel::show(this, skillName);
    });
    test->setObjectName(QStringLiteral("testSkill"));
    row->addWidget(test, 0, Qt::AlignTop);
    framework::BoxDecoration frame;
    frame.fill = colors.surface;
    frame.border = framework::BoxBorder::uniform(kit::withAlpha(accent, 0.35), 1);
    frame.radii = framework::CornerRadii::all(10);
    outer->addWidget(kit::box(content, frame, framework::EdgeInsets::all(10)));
}

QHash<QString, SkillSourceType> SkillAvailablePanel::buildSourceTypeMap(const ResourceRegistry* registry) {
    QHash<QString, SkillSourceType> map;
    if (registry == nullptr || !registry->isPreloaded()) {
        return map;
    }
    for (const auto& [key, skills] : skillInventoryOf(*registry)) {
        for (const TaggedSkillInfo& tagged : skills) {
            if (!map.contains(tagged.skill.name)) {
                map.insert(tagged.skill.name, tagged.sourceType);
            }
        }
    }
    return map;
}

SkillAvailablePanel::SkillAvailablePanel(const ResourceRegistryStore& store, const ResourceRegistry* registry,
                                         QWidget* parent)
    : QWidget(parent), store_(store), registry_(registry) {
    setObjectName(QStringLiteral("skillAvailablePanel"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(12, 12, 12, 12);
    subscription_ = framework::observe(store_.skills(), this, [this] { rebuild(); });
    rebuild();
}

void SkillAvailablePanel::rebuild() {
    if (body_) {
        retireWidget(body_);
    }
    const QList<SkillInfo> skills = store_.skills().get();
    const QHash<QString, SkillSourceType> sources = buildSourceTypeMap(registry_);
    body_ = new QWidget;
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header(QStringLiteral("已注册技能"), int(skills.size())));
    if (skills.isEmpty()) {
        layout->addWidget(emptyBody(), 1);
    } else {
        QList<QWidget*> cards;
        for (const SkillInfo& skill : skills) {
            const auto it = sources.constFind(skill.name);
            cards.append(new SkillInfoCard(skill, 0, it == sources.constEnd() ? std::nullopt
                                                                            : std::optional<SkillSourceType>(*it)));
        }
        layout->addWidget(scrollingColumn(cards), 1);
    }
    layout_->addWidget(body_);
}

SkillCallHistoryPanel::SkillCallHistoryPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("skillCallHistoryPanel"));
    const QColor muted = kit::scheme().onSurfaceVariant;
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(kit::icon(QStringLiteral("history"), kit::withAlpha(muted, 0.5), 40), 0, Qt::AlignHCenter);
    layout->addWidget(kit::text(QStringLiteral("调用历史暂不可用"), {.size = 13, .color = muted}), 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

QStringList filterNamespaceKeys(const SkillInventory& inventory, DebugSkillScope scope, const QString& language,
                                const std::optional<QString>& activeKivo) {
    QStringList all;
    for (const auto& entry : inventory) {
        all.append(entry.first);
    }
    QStringList keys;
    switch (scope) {
    case DebugSkillScope::all:
        keys = all;
        break;
    case DebugSkillScope::system:
        if (all.contains(QStringLiteral("system:") + language)) {
            keys.append(QStringLiteral("system:") + language);
        }
        break;
    case DebugSkillScope::kivo:
        if (activeKivo && all.contains(QStringLiteral("kivo:") + *activeKivo)) {
            keys.append(QStringLiteral("kivo:") + *activeKivo);
        }
        break;
    }
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        const int ca = classOf(a), cb = classOf(b);
        return ca != cb ? ca < cb : a < b;
    });
    return keys;
}

QString namespaceSkillsTitle(DebugSkillScope scope) {
    switch (scope) {
    case DebugSkillScope::kivo: return QStringLiteral("Kivo 技能");
    case DebugSkillScope::system: return QStringLiteral("系统技能");
    case DebugSkillScope::all: break;
    }
    return QStringLiteral("已注册技能");
}

SkillInventory skillInventoryOf(const ResourceRegistry& registry) {
    SkillInventory inventory;
    const ResourceRegistry::Inventory full = registry.fullInventory();
    for (const QString& key : full.keys()) {
        const auto* resources = full.find(key);
        inventory.append({key, resources && *resources ? (*resources)->taggedSkills : QList<TaggedSkillInfo>()});
    }
    return inventory;
}

NamespaceSkillsPanel::NamespaceSkillsPanel(ResourceRegistry& registry, DebugSkillScope scope, QWidget* parent)
    : QWidget(parent), registry_(&registry), scope_(scope) {
    setObjectName(QStringLiteral("namespaceSkillsPanel"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(12, 12, 12, 12);
    QPointer<NamespaceSkillsPanel> self(this);
    listener_ = registry.addListener([self] {
        if (self) {
            self->rebuild();
        }
    });
    rebuild();
}

NamespaceSkillsPanel::NamespaceSkillsPanel(SkillInventory inventory, DebugSkillScope scope, QString language,
                                           std::optional<QString> activeKivo, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(QStringLiteral("namespaceSkillsPanel"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(12, 12, 12, 12);
    showInventory(inventory, language, activeKivo);
}

NamespaceSkillsPanel::~NamespaceSkillsPanel() {
    if (registry_ && listener_) {
        registry_->removeListener(*listener_);
    }
}

void NamespaceSkillsPanel::rebuild() {
    showInventory(skillInventoryOf(*registry_), registry_->activeLanguage(), registry_->activeKivoId());
}

void NamespaceSkillsPanel::showInventory(const SkillInventory& inventory, const QString& language,
                                const std::optional<QString>& activeKivo) {
    if (body_) {
        retireWidget(body_);
    }
    keys_ = filterNamespaceKeys(inventory, scope_, language, activeKivo);
    count_ = 0;
    QList<QWidget*> groups;
    for (const QString& key : keys_) {
        const auto it = std::find_if(inventory.begin(), inventory.end(), [&](const auto& e) { return e.first == key; });
        const QList<TaggedSkillInfo> skills = it == inventory.end() ? QList<TaggedSkillInfo>() : it->second;
        count_ += int(skills.size());
        groups.append(new NamespaceSkillGroup(key, skills, {}, true));
    }
    body_ = new QWidget;
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header(namespaceSkillsTitle(scope_), count_));
    layout->addWidget(keys_.isEmpty() ? emptyBody() : scrollingColumn(groups), 1);
    layout_->addWidget(body_);
}

}  // namespace qd::tessary
