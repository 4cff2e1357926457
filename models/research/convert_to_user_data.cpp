#include "models/research/convert_to_user_data.h"

#include "framework/models/user_data/user_data_factory.h"
#include "models/clinical/clinical_records.h"
#include "models/devices/device_stat_kinds.h"
#include "models/nodes/journey_node_data.h"
#include "models/research/user_session.h"
#include "models/studio/studio_insight.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

#include <mutex>

namespace qd::models {

void registerUserDataKinds(framework::UserDataFactory& factory) {
    StudioInsight::registerKind(factory);
    registerDeviceStatKinds(factory);
    UserQuiz::registerKind(factory);
    UserSummary::registerKind(factory);
    UserSession::registerKind(factory);
    ClinicalInquiry::registerKind(factory);
    ClinicalRecord::registerKind(factory);
    TaskDistributeUserData::registerKind(factory);
}

framework::UserDataPtr convertToUserData(const framework::Json& object) {
    static std::once_flag registered;
    std::call_once(registered, [] { registerUserDataKinds(framework::UserDataFactory::shared()); });
    return framework::UserDataFactory::shared().read(object);
}

}  // namespace qd::models
