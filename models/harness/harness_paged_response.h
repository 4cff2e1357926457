#pragma once

#include "models/harness/harness_fields.h"

#include <QList>

#include <functional>
#include <optional>

namespace qd::models {

// One page of harness records. The items come from the first non-empty list among "records",
// "items", "list", "rows", "result" and "data" (a non-object element reads as {}); the total from
// the first of "total", "totalCount", "count" that reads as an integer.
template <class T>
struct HarnessPagedResponse {
    QList<T> items;
    std::optional<qint64> total;

    static HarnessPagedResponse fromJson(const framework::Json& object,
                                         const std::function<T(const framework::Json&)>& itemFromJson);
    static HarnessPagedResponse fromJson(const framework::Json& object) requires harness::TolerantRecord<T> {
        return fromJson(object, [](const framework::Json& item) { return T::fromJson(item); });
    }
};

namespace harness_admin {
QList<framework::Json> pageItems(const framework::Json& object);
std::optional<qint64> pageTotal(const framework::Json& object);
}  // namespace harness_admin

template <class T>
HarnessPagedResponse<T> HarnessPagedResponse<T>::fromJson(
    const framework::Json& object, const std::function<T(const framework::Json&)>& itemFromJson) {
    HarnessPagedResponse page;
    const QList<framework::Json> items = harness_admin::pageItems(object);
    page.items.reserve(items.size());
    for (const framework::Json& item : items) {
        page.items.append(itemFromJson(item));
    }
    page.total = harness_admin::pageTotal(object);
    return page;
}

}  // namespace qd::models
