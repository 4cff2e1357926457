#pragma once

#include "framework/core/json_path.h"
#include "framework/core/record.h"
#include "framework/models/paging/page_info.h"

#include <QList>

#include <optional>
#include <utility>

namespace qd::framework {

// The reply data of every paged query: the paging state and, optionally, the items of the page.
// Only read, never written.
template <class T>
struct PageResult {
    PageInfo page;
    // Absent or null in the reply: no list.
    std::optional<QList<T>> result;

    bool isEmpty() const { return !result || result->isEmpty(); }
    bool isNotEmpty() const { return !isEmpty(); }
    bool hasMore() const { return page.hasMore(); }
    qint64 total() const { return page.total; }
    void clear() {
        if (result) {
            result->clear();
        }
    }

    // Reads "page" (required) and every element of "result" with `readItem` (T(const Json&)), in
    // order. Fails with a JsonError naming the key.
    template <class Reader>
    static PageResult fromJson(const Json& json, Reader&& readItem) {
        const JsonPath root;
        if (!json.is_object()) {
            root.failType("an object", json);
        }
        PageResult out;
        const JsonPath pagePath(root, "page");
        const auto page = json.find("page");
        if (page == json.end()) {
            pagePath.failMissing();
        }
        if (page->is_null()) {
            pagePath.fail(QStringLiteral("must not be null"));
        }
        JsonCodec<PageInfo>::read(*page, out.page, pagePath);
        const auto items = json.find("result");
        if (items != json.end() && !items->is_null()) {
            if (!items->is_array()) {
                JsonPath(root, "result").failType("an array", *items);
            }
            QList<T> list;
            list.reserve(qsizetype(items->size()));
            for (const Json& item : *items) {
                list.append(readItem(item));
            }
            out.result = std::move(list);
        }
        return out;
    }

    // Items read as records.
    static PageResult fromJson(const Json& json) requires JsonConvertible<T> {
        return fromJson(json, [](const Json& item) { return framework::fromJson<T>(item); });
    }
};

}  // namespace qd::framework
