#include "models/hospital/ostrel/ora_dept.h"

namespace qd::models {

using framework::field;

const framework::RecordSchema<OraDept>& OraDept::schema() {
    static const framework::RecordSchema<OraDept> s{
        field("id", &OraDept::id),
        field("name", &OraDept::name),
        field("code", &OraDept::code),
    };
    return s;
}

}  // namespace qd::models
