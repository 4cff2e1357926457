#pragma once

#include "framework/core/json.h"
#include "framework/core/record.h"
#include "models/resource/resource_urn.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::models {

// When a resource applies: a trigger kind ("keyword" unless given) and its values. JSON
// {"type": ..., "value": [...]} (singular "value").
struct ResourceTrigger {
    QString type = QStringLiteral("keyword");
    QStringList values;

    static const framework::RecordSchema<ResourceTrigger>& schema();
    // "value" as a list gives each element as text, a single text one value, anything else none;
    // a "type" that is not a text fails with JsonError.
    static ResourceTrigger fromJson(const framework::Json& object);
    framework::Json toJson() const;
    // "ResourceTrigger(type=keyword, values=[a, b])".
    QString toString() const;
    bool operator==(const ResourceTrigger&) const = default;
};

// Stored and written back; nothing evaluates it.
struct ResourceRollout {
    std::optional<double> percentage;
    QStringList merchantAllowlist;
    QStringList merchantDenylist;
    QString hashSalt;

    static const framework::RecordSchema<ResourceRollout>& schema();
    static ResourceRollout fromJson(const framework::Json& object);
    // "percentage" when present, each list when not empty, "hashSalt" when not empty.
    framework::Json toJson() const;
    bool operator==(const ResourceRollout&) const = default;
};

// The capability manifest of a resource: what it offers, needs and makes available.
struct ResourceManifest {
    QStringList provides;
    QStringList requires_;  // "requires"
    QList<ResourceUrn> exposes;
    QList<ResourceTrigger> triggers;
    std::optional<ResourceRollout> rollout;

    static const framework::RecordSchema<ResourceManifest>& schema();
    // Null gives the empty manifest. Non-text capability names, unreadable URNs and non-object
    // triggers are dropped; a "rollout" that is not an object (or holds a wrongly typed value), a
    // non-object manifest or a trigger "type" that is not a text fail with JsonError.
    static ResourceManifest fromJson(const framework::Json& value);
    // Only the non-empty parts: the empty manifest writes {}.
    framework::Json toJson() const;
    bool isEmpty() const;
    bool operator==(const ResourceManifest&) const = default;
};

}  // namespace qd::models
