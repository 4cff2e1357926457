#include "models/agent/data/process_empty.h"

namespace qd::models {

framework::Json ProcessEmpty::toJson() const {
    return framework::Json::object();
}

}  // namespace qd::models
