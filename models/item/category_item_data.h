#pragma once

#include "framework/core/record.h"

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// One titled value of a summary, form or card. Its identity is its flow node: items are equal
// when their `nodeId`s are.
struct CategoryItemData {
    qint64 nodeId = 0;
    QString icon;
    std::optional<QString> text;   // title
    QString key;                   // key of the value
    std::optional<QString> label;  // display label of the value
    framework::Json value;         // as the JSON holds it

    static const framework::RecordSchema<CategoryItemData>& schema();

    // The label when set and not the value, else the value ("" when null).
    QString content() const;
    // The value when set and not the label (the label instead when that is a time of day), else
    // the label ("" when null).
    QString valueFirst() const;
    // "08:30" and "08:30:15" count; "8:3" and full date-times do not.
    static bool isTime(const std::optional<QString>& text);

    friend bool operator==(const CategoryItemData& a, const CategoryItemData& b) {
        return a.nodeId == b.nodeId;
    }
};

inline size_t qHash(const CategoryItemData& item, size_t seed = 0) noexcept {
    return ::qHash(item.nodeId, seed);
}

}  // namespace qd::models
