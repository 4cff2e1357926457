#pragma once

#include "framework/core/json.h"
#include "framework/core/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::framework {

// One scored answer of a question.
struct QAnswerItem {
    QString text;
    double score = 0.0;

    static const RecordSchema<QAnswerItem>& schema();
};

// One option of a question or choice; every key may be left out.
struct OptionItem {
    std::optional<QString> text;
    std::optional<QString> subtext;
    std::optional<QString> type;
    std::optional<QString> key;
    Json value;  // any JSON value, null when absent
    std::optional<QString> action;
    std::optional<QString> icon;
    std::optional<QString> dimId;
    std::optional<bool> required;
    std::optional<QList<QAnswerItem>> options;

    static const RecordSchema<OptionItem>& schema();

    // `text`, else `subtext`, else "继续".
    QString displayText() const;
};

}  // namespace qd::framework
