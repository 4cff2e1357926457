#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// Records of the agent studio as the studio clients read and write them; every JSON key equals the
// field name. Readers are strict: a missing or null required key, or a value of the wrong kind,
// fails with framework::JsonError naming the key. Times are milliseconds since the Unix epoch.
namespace qd::models {

struct StudioAgent {
    qint64 id = 0;
    qint64 userId = 0;
    qint64 projectId = 0;
    qint64 templateId = 0;
    QString name;
    QString description;
    std::optional<QString> icon;
    int iconData = 0;  // index of a built-in icon
    int type = 0;      // agent kind; templates are listed for an agent by the same code
    bool official = false;
    int status = 0;  // 1: the agent's entry is public (the studio toggles it after the server agrees)
    bool subscribe = false;
    bool review = false;
    qint64 timerId = 0;  // 0 or less: none
    std::optional<QString> triggers;
    qint64 intervalTime = 0;  // 0 or less: none
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static const framework::RecordSchema<StudioAgent>& schema();
    // Local "yyyy-MM-dd HH:mm", "/" for a time of 0 or less.
    QString createTimeStr() const;
    friend bool operator==(const StudioAgent&, const StudioAgent&) = default;
};

struct StudioTemplate {
    qint64 id = 0;
    qint64 userId = 0;
    QString name;
    QString description;
    std::optional<QString> config;
    qint64 projectId = 0;
    qint64 jsonId = 0;  // the flow document
    int flowType = 0;
    int type = 0;  // agent kind
    QString key;
    int status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static const framework::RecordSchema<StudioTemplate>& schema();
    QString createTimeStr() const;
    // "<jsonId>_<id>".
    QString flowId() const;
    friend bool operator==(const StudioTemplate&, const StudioTemplate&) = default;
};

struct StudioDataset {
    qint64 id = 0;
    qint64 userId = 0;
    QString name;
    QString description;
    QString code;  // unique on the server
    int type = 0;
    int status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static const framework::RecordSchema<StudioDataset>& schema();
    friend bool operator==(const StudioDataset&, const StudioDataset&) = default;
};

// A studio record kind with no fields of its own.
struct StudioShortcut {
    friend bool operator==(const StudioShortcut&, const StudioShortcut&) = default;
};

}  // namespace qd::models
