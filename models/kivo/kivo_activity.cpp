#include "models/kivo/kivo_activity.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/storage/sqlite_row.h"
#include "models/kivo/kivo_logging.h"

#include <QStringList>

#include <atomic>
#include <cmath>

namespace qd::models {

using framework::Json;
using framework::SqlValue;

namespace {

struct TypeEntry {
    KivoActivityType type;
    const char* name;
    const char16_t* label;
};

constexpr TypeEntry kTypes[] = {
    {KivoActivityType::homeConversation, "homeConversation", u"对话"},
    {KivoActivityType::clientConversation, "clientConversation", u"客户对话"},
    {KivoActivityType::agenticTaskCompleted, "agenticTaskCompleted", u"任务完成"},
    {KivoActivityType::dailyReport, "dailyReport", u"日报"},
    {KivoActivityType::roundsReminder, "roundsReminder", u"查房提醒"},
    {KivoActivityType::userAnnotation, "userAnnotation", u"手动标注"},
    {KivoActivityType::knowledgeCard, "knowledgeCard", u"知识卡片"},
};

std::atomic<qint64> lastClockId{0};

[[noreturn]] void failColumn(const char* column, const char* kind) {
    throw framework::JsonError(
        QStringLiteral("Column '%1' must be %2").arg(QLatin1String(column), QLatin1String(kind)),
        QString::fromLatin1(column));
}

const SqlValue& columnOf(const QMap<QString, SqlValue>& row, const char* column) {
    static const SqlValue null;
    const auto it = row.constFind(QString::fromLatin1(column));
    return it == row.constEnd() ? null : *it;
}

std::optional<QString> optionalText(const SqlValue& value) {
    if (value.type() == SqlValue::Type::Text) {
        return value.toString();
    }
    return std::nullopt;
}

qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

}  // namespace

QString KivoActivityTypeInfo::name(KivoActivityType type) {
    return QString::fromLatin1(kTypes[int(type)].name);
}

QString KivoActivityTypeInfo::journalLabel(KivoActivityType type) {
    return QString::fromUtf16(kTypes[int(type)].label);
}

KivoActivityType KivoActivityTypeInfo::fromDbValue(const QString& text) {
    if (text == u"patientConversation") {
        return KivoActivityType::clientConversation;
    }
    for (const TypeEntry& e : kTypes) {
        if (text == QLatin1String(e.name)) {
            return e.type;
        }
    }
    return KivoActivityType::homeConversation;
}

qint64 KivoActivity::nextClockId(const framework::Clock& clock) {
    const qint64 now = clock.nowMs() * 1000;
    qint64 last = lastClockId.load(std::memory_order_relaxed);
    qint64 id = 0;
    do {
        id = std::max(now, last + 1);
    } while (!lastClockId.compare_exchange_weak(last, id, std::memory_order_relaxed));
    return id;
}

qint64 KivoActivity::stableTextId(const QString& text) {
    constexpr quint64 kOffset = 0xcbf29ce484222325ULL;
    constexpr quint64 kPrime = 0x100000001b3ULL;
    constexpr quint64 kMask = 0x7fffffffffffffffULL;
    quint64 hash = kOffset;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash = (hash * kPrime) & kMask;
    }
    return qint64(hash);
}

qint64 KivoActivity::idFromValue(const SqlValue& value, const framework::Clock& clock) {
    switch (value.type()) {
        case SqlValue::Type::Integer:
            return value.toInt64();
        case SqlValue::Type::Real: {
            const double v = std::trunc(value.toDouble());
            if (std::isfinite(v) && std::abs(v) < 9.2e18) {
                return qint64(v);
            }
            break;
        }
        default:
            break;
    }
    QString text;
    if (value.type() == SqlValue::Type::Text) {
        text = value.toString();
    } else if (value.type() == SqlValue::Type::Blob) {
        text = QString::fromUtf8(value.toBlob());
    } else if (value.type() == SqlValue::Type::Real) {
        text = QString::number(value.toDouble());
    }
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok, 10);
    if (ok) {
        return parsed;
    }
    if (text.isEmpty()) {
        return nextClockId(clock);
    }
    const qint64 hash = stableTextId(text);
    return hash != 0 ? hash : nextClockId(clock);
}

KivoActivity KivoActivity::create(Init init, const framework::Clock& clock) {
    KivoActivity a;
    a.id = init.id ? *init.id : nextClockId(clock);
    a.targetKivoId = std::move(init.targetKivoId);
    a.type = init.type;
    a.timestamp = init.timestamp ? *init.timestamp : clock.now();
    a.content = std::move(init.content);
    a.relatedEntityId = std::move(init.relatedEntityId);
    a.triggerMemoryUpdate = init.triggerMemoryUpdate;
    a.metadata = init.metadata.is_object() ? std::move(init.metadata) : Json::object();
    return a;
}

KivoActivity KivoActivity::fromDbRow(const QMap<QString, SqlValue>& row, const framework::Clock& clock) {
    KivoActivity a;
    const SqlValue& type = columnOf(row, "type");
    if (type.type() != SqlValue::Type::Text) {
        failColumn("type", "a text");
    }
    const SqlValue& createdAt = columnOf(row, "created_at");
    if (createdAt.type() != SqlValue::Type::Integer) {
        failColumn("created_at", "an integer");
    }
    const SqlValue& content = columnOf(row, "content");
    if (content.type() != SqlValue::Type::Text) {
        failColumn("content", "a text");
    }
    a.id = idFromValue(columnOf(row, "id"), clock);
    a.targetKivoId = optionalText(columnOf(row, "kivo_id"));
    a.type = KivoActivityTypeInfo::fromDbValue(type.toString());
    a.timestamp = QDateTime::fromMSecsSinceEpoch(createdAt.toInt64());
    a.content = content.toString();
    a.relatedEntityId = optionalText(columnOf(row, "related_entity_id"));
    const SqlValue& trigger = columnOf(row, "trigger_memory_update");
    a.triggerMemoryUpdate = trigger.type() == SqlValue::Type::Integer && trigger.toInt64() == 1;
    const std::optional<QString> metadata = optionalText(columnOf(row, "metadata"));
    if (metadata && !metadata->isEmpty()) {
        Json decoded = Json::parse(metadata->toStdString(), nullptr, false);
        if (decoded.is_object()) {
            a.metadata = std::move(decoded);
        } else {
            // Never the text itself: metadata may hold clinical facts.
            qCInfo(lcKivo) << "Activity metadata is not a JSON object; read as empty";
        }
    }
    return a;
}

KivoActivity KivoActivity::fromDbRow(const framework::SqliteRow& row, const framework::Clock& clock) {
    QMap<QString, SqlValue> values;
    for (int i = 0; i < row.columnCount(); ++i) {
        values.insert(row.columnName(i), row.value(i));
    }
    return fromDbRow(values, clock);
}

KivoActivityDbRow KivoActivity::toDbMap(const QString& kivoId) const {
    const qint64 micros = timestamp.toMSecsSinceEpoch() * 1000;
    return {
        {QStringLiteral("id"), SqlValue(id)},
        {QStringLiteral("kivo_id"), SqlValue(kivoId)},
        {QStringLiteral("type"), SqlValue(KivoActivityTypeInfo::name(type))},
        {QStringLiteral("content"), SqlValue(content)},
        {QStringLiteral("related_entity_id"), SqlValue(relatedEntityId)},
        {QStringLiteral("trigger_memory_update"), SqlValue(triggerMemoryUpdate ? 1 : 0)},
        {QStringLiteral("created_at"), SqlValue(floorDiv(micros, 1000))},
        {QStringLiteral("metadata"),
         metadata.empty() ? SqlValue() : SqlValue(QString::fromStdString(metadata.dump()))},
    };
}

QString KivoActivity::toMarkdownEntry() const {
    QStringList lines;
    lines << QStringLiteral("### ") + timestamp.toLocalTime().toString(QStringLiteral("HH:mm")) +
                 QStringLiteral(" · ") + KivoActivityTypeInfo::journalLabel(type);
    lines << QString();
    lines << content;
    if (relatedEntityId) {
        lines << QString();
        lines << QStringLiteral("> 关联: ") + *relatedEntityId;
    }
    lines << QString();
    return lines.join(u'\n') + u'\n';
}

KivoActivity KivoActivity::copyWith(std::optional<QString> newContent,
                                    std::optional<QString> newTarget) const {
    KivoActivity a = *this;
    if (newContent) {
        a.content = std::move(*newContent);
    }
    if (newTarget) {
        a.targetKivoId = std::move(newTarget);
    }
    return a;
}

QString KivoActivity::toString() const {
    return QStringLiteral("KivoActivity(id: %1, type: %2, at: %3)")
        .arg(id)
        .arg(KivoActivityTypeInfo::name(type), timestamp.toString(Qt::ISODateWithMs));
}

}  // namespace qd::models
