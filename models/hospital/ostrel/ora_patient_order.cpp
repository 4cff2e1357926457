#include "models/hospital/ostrel/ora_patient_order.h"

#include "framework/models/common/display_colors.h"

namespace qd::models {

using framework::field;
using framework::Required;
using R = OraPatientOrder;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("id", &R::id),
        field("inhospNo", &R::inhospNo),
        field("patIdNo", &R::patIdNo),
        field("patientNo", &R::patientNo),
        field("inhospDept", &R::inhospDept),
        field("deptCode", &R::deptCode),
        field("orderType", &R::orderType),
        field("orderContent", &R::orderContent),
        field("freq", &R::freq),
        field("startTime", &R::startTime),
        field("endTime", &R::endTime),
        field("recordDoctor", &R::recordDoctor),
        field("doctorEmpi", &R::doctorEmpi),
        field("recordTime", &R::recordTime),
    };
    return s;
}

namespace {

struct OrderKind {
    const char* code;
    const char* name;
    QColor (*color)();
};

constexpr OrderKind kOrderKinds[] = {
    {"1", "药品", &framework::DisplayColors::blue},   {"2", "治疗", &framework::DisplayColors::green},
    {"3", "护理", &framework::DisplayColors::indigo}, {"4", "检查", &framework::DisplayColors::orange},
    {"5", "超声", &framework::DisplayColors::purple},
};

const OrderKind* findKind(const ora::Text& code) {
    if (code) {
        for (const OrderKind& kind : kOrderKinds) {
            if (*code == QLatin1String(kind.code)) {
                return &kind;
            }
        }
    }
    return nullptr;
}

}  // namespace

QString R::typeName() const {
    if (const OrderKind* kind = findKind(orderType)) {
        return QString::fromUtf8(kind->name);
    }
    return orderType.value_or(QStringLiteral("其他"));
}

QColor R::typeColor() const {
    const OrderKind* kind = findKind(orderType);
    return kind ? kind->color() : framework::DisplayColors::black();
}

}  // namespace qd::models
