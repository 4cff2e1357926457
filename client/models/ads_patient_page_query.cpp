#include "client/models/ads_patient_page_query.h"

namespace qd::client {

using framework::field;

const framework::RecordSchema<AdsPatientPageQuery>& AdsPatientPageQuery::schema() {
    using R = AdsPatientPageQuery;
    static const framework::RecordSchema<R> s{
        field("size", &R::size),   field("current", &R::current), field("sort", &R::sort),
        field("order", &R::order), field("name", &R::name),       field("min", &R::min),
        field("max", &R::max),     field("between", &R::between),
    };
    return s;
}

}  // namespace qd::client
