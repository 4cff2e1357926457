#include "models/charts/count_line_item.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<CountLineItem>& CountLineItem::schema() {
    using R = CountLineItem;
    static const framework::RecordSchema<R> s{
        field("index", &R::index, Required),
        field("date", &R::date, Required),
        field("count", &R::count, Required),
    };
    return s;
}

}  // namespace qd::models
