#include "framework/models/navigation/section_item_data.h"

namespace qd::framework {

const RecordSchema<SectionItemData>& SectionItemData::schema() {
    static const RecordSchema<SectionItemData> s{};
    return s;
}

}  // namespace qd::framework
