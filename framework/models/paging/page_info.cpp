#include "framework/models/paging/page_info.h"

#include <algorithm>

namespace qd::framework {

qint64 PageInfo::pageCount() const {
    if (size <= 0) {
        return 1;
    }
    return std::max<qint64>(1, (total + size - 1) / size);
}

const RecordSchema<PageInfo>& PageInfo::schema() {
    static const RecordSchema<PageInfo> s{
        field("size", &PageInfo::size, Required),
        field("total", &PageInfo::total, Required),
        field("current", &PageInfo::current, Required),
    };
    return s;
}

}  // namespace qd::framework
