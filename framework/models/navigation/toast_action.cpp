#include "framework/models/navigation/toast_action.h"

namespace qd::framework {

const RecordSchema<ToastAction>& ToastAction::schema() {
    static const RecordSchema<ToastAction> s{
        field("title", &ToastAction::title, Required),
        field("icon", &ToastAction::icon, Required),
    };
    return s;
}

}  // namespace qd::framework
