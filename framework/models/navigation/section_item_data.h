#pragma once

#include "framework/core/record.h"

namespace qd::framework {

// The section entry of hospital record documents. Records declare lists of it, but nothing
// fills or reads its fields, so it carries none: it reads any object and writes {}.
struct SectionItemData {
    static const RecordSchema<SectionItemData>& schema();
};

}  // namespace qd::framework
