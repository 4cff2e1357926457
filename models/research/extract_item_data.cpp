#include "models/research/extract_item_data.h"

#include "framework/models/common/time_format.h"

namespace qd::models {

using namespace framework;

QString ExtractItemData::dateTimeStr() const {
    return formatTime(time.value_or(0), QStringLiteral("/"), QStringLiteral("yyyy-MM-dd"));
}

const RecordSchema<ExtractItemData>& ExtractItemData::schema() {
    using D = ExtractItemData;
    static const RecordSchema<D> s{
        field("time", &D::time),
        field("text", &D::text),
    };
    return s;
}

}  // namespace qd::models
