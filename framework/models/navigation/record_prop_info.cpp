#include "framework/models/navigation/record_prop_info.h"

namespace qd::framework {

const RecordSchema<RecordPropInfo>& RecordPropInfo::schema() {
    static const RecordSchema<RecordPropInfo> s{
        field("prop", &RecordPropInfo::prop),
        field("content", &RecordPropInfo::content),
    };
    return s;
}

}  // namespace qd::framework
