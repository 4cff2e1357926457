#include "tessary/widgets/parts/part_widget_registry.h"

#include "framework/ui/theme/color_scheme.h"
#include "tessary/core/logging.h"
#include "tessary/core/scenario/models/json_coercion.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/named_builders.h"
#include "tessary/widgets/parts/file_part_widget.h"

#include <QBoxLayout>
#include <QLabel>

namespace qd::tessary {

namespace {

NamedBuilders<PartWidgetRegistry::Builder>& registry() {
    static NamedBuilders<PartWidgetRegistry::Builder> builders;
    return builders;
}

QString partText(const framework::Json& json, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (json.is_object() && json.contains(key)) {
            if (auto text = jsonStringOf(json[key])) {
                return *text;
            }
        }
    }
    return {};
}

// Parts of the kinds nothing in this system produces, restored from stored sessions: a small card
// with the kind and the part's main text.
QWidget* storedPartCard(const MessagePart& part, const QString& title, std::initializer_list<const char*> keys,
                        const QString& icon) {
    const auto& colors = kit::scheme();
    const framework::Json json = part.toJson();
    const QString body = partText(json, keys);
    auto* content = kit::column({kit::row({kit::icon(icon, colors.primary, 14),
                                           kit::text(title, {.size = 12, .color = colors.primary, .weight = 600}),
                                           nullptr},
                                          6),
                                 body.isEmpty() ? nullptr
                                                : kit::text(body, {.size = 13, .color = colors.onSurface,
                                                                   .selectable = true})},
                                4);
    framework::BoxDecoration decoration;
    decoration.fill = kit::withAlpha(colors.surfaceContainerHigh, 0.6);
    decoration.radii = framework::CornerRadii::all(8);
    return kit::box(content, decoration, framework::EdgeInsets::all(10));
}

}  // namespace

void PartWidgetRegistry::initialize() {
    if (!registry().isEmpty()) {
        return;
    }
    struct Kind {
        const char* type;
        const char* title;
        std::initializer_list<const char*> keys;
        const char* icon;
    };
    const Kind kinds[] = {
        {"text", "文本", {"text", "content"}, "description_outlined"},
        {"reasoning", "思考", {"text", "content"}, "psychology"},
        {"tool", "工具", {"tool", "toolName", "title"}, "build_outlined"},
        {"skill", "技能", {"name", "skillName", "skill"}, "auto_awesome"},
        {"file", "", {}, ""},
        {"diff", "变更", {"path", "file", "summary"}, "difference_outlined"},
        {"snapshot", "快照", {"snapshot", "id"}, "inventory_2_outlined"},
        {"agent", "智能体", {"name", "agent"}, "smart_toy_outlined"},
        {"subtask", "子任务", {"description", "prompt"}, "checklist"},
        {"retry", "重试", {"error", "message"}, "auto_mode_outlined"},
        {"question", "提问", {"question", "text"}, "help_outline"},
    };
    for (const Kind& kind : kinds) {
        const QString type = QString::fromLatin1(kind.type);
        if (type == u"file") {
            registerBuilder(type, [](QWidget*, const MessagePart& part) -> QWidget* {
                const auto* file = dynamic_cast<const FilePart*>(&part);
                return file ? new FilePartWidget(*file) : buildUnknownPart(part);
            });
            continue;
        }
        const QString title = QString::fromUtf8(kind.title);
        const QString icon = QString::fromLatin1(kind.icon);
        const std::vector<const char*> keys(kind.keys);
        registerBuilder(type, [title, icon, keys](QWidget*, const MessagePart& part) -> QWidget* {
            const framework::Json json = part.toJson();
            for (const char* key : keys) {
                if (json.is_object() && json.contains(key) && jsonStringOf(json[key])) {
                    return storedPartCard(part, title, {key}, icon);
                }
            }
            return storedPartCard(part, title, {}, icon);
        });
    }
    qCDebug(lcTessary).noquote() << QStringLiteral("✅ PartWidgetRegistry initialized with %1 types")
                                        .arg(registry().size());
}

void PartWidgetRegistry::registerBuilder(const QString& type, Builder builder) {
    registry().insert(type, std::move(builder));
    qCDebug(lcTessary).noquote() << QStringLiteral("✅ Registered Part widget for type: ") + type;
}

const PartWidgetRegistry::Builder* PartWidgetRegistry::getBuilder(const QString& type) {
    return registry().find(type);
}

QStringList PartWidgetRegistry::registeredTypes() {
    return registry().names();
}

QWidget* PartWidgetRegistry::buildPart(QWidget* context, const MessagePart& part) {
    if (registry().isEmpty()) {
        initialize();
    }
    if (const Builder* builder = getBuilder(part.type())) {
        return (*builder)(context, part);
    }
    return buildUnknownPart(part);
}

QWidget* PartWidgetRegistry::buildUnknownPart(const MessagePart& part) {
    const auto& colors = kit::scheme();
    const auto metadata = part.metadata();
    QLabel* metadataLine =
        metadata ? kit::text(QStringLiteral("Metadata: ") + jsonAsString(*metadata).value_or(QString()),
                             {.size = 11, .color = colors.onSurfaceVariant, .italic = true})
                 : nullptr;
    QWidget* content =
        kit::column({kit::icon(QStringLiteral("help_outline"), colors.error, 48), kit::gap(8 - 8),
                     kit::text(QStringLiteral("Unknown Part Type: ") + part.type(), {.color = colors.onSurface}),
                     metadataLine ? kit::gap(16 - 8) : kit::gap(0), metadataLine ? metadataLine : kit::gap(0)},
                    8);
    content->setObjectName(QStringLiteral("unknownPart"));
    framework::BoxDecoration decoration;
    decoration.fill = colors.surfaceContainerLow;
    decoration.radii = framework::CornerRadii::all(12);
    return kit::box(content, decoration, framework::EdgeInsets::all(16));
}

}  // namespace qd::tessary
