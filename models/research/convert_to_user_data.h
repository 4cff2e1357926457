#pragma once

#include "framework/core/json.h"
#include "framework/models/user_data/user_data.h"

namespace qd::framework {
class UserDataFactory;
}

namespace qd::models {

// Adds every record kind that a subject's mixed record lists carry, by "tableName":
// "studio_insight", the five daily wearable statistics, "user_quiz", "user_summary",
// "user_session", "clinical_inquiry", "clinical_record" and the four task card tables; the
// factory itself knows "user_task" and "user_message". Every other name, reports included, stays
// the generic `CommonUserData`. The start-up registers them on the shared factory, which the
// mixed-list readers use.
void registerUserDataKinds(framework::UserDataFactory& factory);

// One object of a mixed list as the record its "tableName" names (missing or null: "unknown").
// Reads through the shared factory, making sure the kinds above are registered there. Throws
// JsonError when the object is not an object, its "tableName" is not a text or the kind's reader
// refuses it.
framework::UserDataPtr convertToUserData(const framework::Json& object);

}  // namespace qd::models
