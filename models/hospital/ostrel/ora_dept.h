#pragma once

#include "framework/core/record.h"
#include "models/hospital/ostrel/ora_fields.h"

namespace qd::models {

// One department of the hospital.
struct OraDept {
    ora::Int id;
    ora::Text name;
    ora::Text code;

    static const framework::RecordSchema<OraDept>& schema();
};

}  // namespace qd::models
