#include "models/agent/tms/tms_operations.h"

#include "models/agent/card_width.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TmsOperation>& TmsOperation::schema() {
    static const RecordSchema<TmsOperation> s{
        field("name", &TmsOperation::name, Required),
        field("description", &TmsOperation::description),
        field("steps", &TmsOperation::steps),
        field("precautions", &TmsOperation::precautions),
    };
    return s;
}

TmsOperation TmsOperation::fromJson(const Json& json) {
    return framework::fromJson<TmsOperation>(json);
}

Json TmsOperation::toJson() const {
    return schema().write(*this);
}

const RecordSchema<TmsOperations>& TmsOperations::schema() {
    static const RecordSchema<TmsOperations> s{
        field("operations", &TmsOperations::operations),
    };
    return s;
}

TmsOperations TmsOperations::fromJson(const Json& json) {
    return framework::fromJson<TmsOperations>(json);
}

Json TmsOperations::toJson() const {
    return schema().write(*this);
}

double TmsOperations::calculateWidth(double width) const {
    return cardWidth(operations.size(), width, -1, 110, 150);
}

}  // namespace qd::models
