#pragma once

#include "framework/core/record.h"

#include <QtGlobal>

namespace qd::framework {

// The paging state of a list reply.
struct PageInfo {
    int size = 0;      // page size
    qint64 total = 0;  // items in all pages
    int current = 0;   // number of the page returned, from 1

    // total / size rounded up, at least 1; a size of 0 or less gives 1.
    qint64 pageCount() const;
    // A page after `current` exists.
    bool hasMore() const { return current < pageCount(); }

    static const RecordSchema<PageInfo>& schema();

    bool operator==(const PageInfo&) const = default;
};

}  // namespace qd::framework
