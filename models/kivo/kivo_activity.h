#pragma once

#include "framework/core/json.h"
#include "framework/storage/sql_value.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace qd::framework {
class Clock;
class SqliteRow;
}  // namespace qd::framework

namespace qd::models {

enum class KivoActivityType {
    homeConversation,
    clientConversation,
    agenticTaskCompleted,
    dailyReport,
    roundsReminder,
    userAnnotation,
    knowledgeCard,
};

struct KivoActivityTypeInfo {
    // The stored text: the value's name.
    static QString name(KivoActivityType type);
    // The label of journal entries ("对话", "客户对话", ...).
    static QString journalLabel(KivoActivityType type);
    // "patientConversation" (the older name) gives clientConversation; an unknown text gives
    // homeConversation.
    static KivoActivityType fromDbValue(const QString& text);
};

// A row of kivo_activities as column → value, in column order.
using KivoActivityDbRow = QList<std::pair<QString, framework::SqlValue>>;

// One event a workspace records as material for its memory.
struct KivoActivity {
    qint64 id = 0;
    std::optional<QString> targetKivoId;  // absent: the active workspace
    KivoActivityType type = KivoActivityType::homeConversation;
    QDateTime timestamp;
    QString content;
    std::optional<QString> relatedEntityId;
    bool triggerMemoryUpdate = false;
    framework::Json metadata = framework::Json::object();  // text keys

    struct Init {
        KivoActivityType type = KivoActivityType::homeConversation;
        QString content;
        bool triggerMemoryUpdate = false;
        std::optional<qint64> id = std::nullopt;
        std::optional<QString> targetKivoId = std::nullopt;
        std::optional<QDateTime> timestamp = std::nullopt;
        std::optional<QString> relatedEntityId = std::nullopt;
        framework::Json metadata = framework::Json::object();
    };
    // An absent id is the clock's time in microseconds, raised past any id the process made
    // before, so two activities made within one microsecond both keep their rows. An absent
    // timestamp is the clock's local time.
    static KivoActivity create(Init init, const framework::Clock& clock);

    // Throws framework::JsonError naming the column when "type", "created_at" or "content" is
    // missing or of the wrong kind. Bad metadata gives an empty map.
    static KivoActivity fromDbRow(const QMap<QString, framework::SqlValue>& row,
                                  const framework::Clock& clock);
    static KivoActivity fromDbRow(const framework::SqliteRow& row, const framework::Clock& clock);
    // Keys: id, kivo_id (the given workspace), type, content, related_entity_id,
    // trigger_memory_update, created_at (ms, floor), metadata (JSON text, null when empty).
    KivoActivityDbRow toDbMap(const QString& kivoId) const;

    // The journal entry: "### HH:mm · label", a blank line, the content, the related id when there
    // is one, a blank line.
    QString toMarkdownEntry() const;

    KivoActivity copyWith(std::optional<QString> content, std::optional<QString> targetKivoId) const;
    QString toString() const;

    // The id rule of stored ids: integers (numbers truncated), decimal texts, an empty text or
    // null → a fresh clock id, any other text → its 63-bit FNV-1a hash.
    static qint64 idFromValue(const framework::SqlValue& value, const framework::Clock& clock);
    static qint64 stableTextId(const QString& text);
    // A clock id unique within the process.
    static qint64 nextClockId(const framework::Clock& clock);

    friend bool operator==(const KivoActivity&, const KivoActivity&) = default;
};

}  // namespace qd::models
