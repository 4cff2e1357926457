#include "models/hospital/ods_records.h"

#include "framework/models/common/display_colors.h"
#include "framework/models/common/time_format.h"
#include "framework/models/navigation/record_prop_info.h"

namespace qd::models {

using framework::field;
using framework::Required;

namespace {

// The record times: "/" for a missing time or one below 1.
QString timeText(const OdsInt& time) {
    return framework::formatTime(time.value_or(0));
}

void appendSection(QString& out, const char* heading, const OdsText& text) {
    if (text) {
        out += QStringLiteral("#### ") + QString::fromUtf8(heading) + QStringLiteral("：") + *text +
               QLatin1Char('\n');
    }
}

}  // namespace

const framework::RecordSchema<OdsPatientDiagnosis>& OdsPatientDiagnosis::schema() {
    using R = OdsPatientDiagnosis;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("empi", &R::empi, Required),
        field("gender", &R::gender),
        field("age", &R::age, Required),
        field("visitType", &R::visitType),
        field("type", &R::type),
        field("code", &R::code),
        field("name", &R::name),
        field("dept", &R::dept),
        field("serialNumber", &R::serialNumber),
        field("datetime", &R::datetime),
    };
    return s;
}

QString OdsPatientDiagnosis::datetimeStr() const {
    return datetime ? framework::formatLocalTime(*datetime, QStringLiteral("yyyy-MM-dd")) : QString();
}

QColor OdsPatientDiagnosis::nameColor() const {
    const QString category = type.value_or(QString());
    if (category.contains(QStringLiteral("入院诊断"))) {
        return framework::DisplayColors::purple();
    }
    if (category.contains(QStringLiteral("出院诊断"))) {
        return framework::DisplayColors::green();
    }
    return framework::DisplayColors::grey();
}

const framework::RecordSchema<OdsPatientAdmission>& OdsPatientAdmission::fields() {
    using R = OdsPatientAdmission;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("empi", &R::empi, Required),
        field("gender", &R::gender),
        field("age", &R::age, Required),
        field("dept", &R::dept),
        field("stars", &R::stars),
        field("presentTotal", &R::presentTotal),
        field("serialNumber", &R::serialNumber),
        field("scoringTask", &R::scoringTask),
        field("dialogTask", &R::dialogTask),
        field("diagnosis", &R::diagnosis),
        field("chiefComplaint", &R::chiefComplaint),
        field("hisPresent", &R::hisPresent),
        field("hisPast", &R::hisPast),
        field("hisPersonal", &R::hisPersonal),
        field("hisMarriage", &R::hisMarriage),
        field("hisMenstrual", &R::hisMenstrual),
        field("hisFamily", &R::hisFamily),
        field("exaPhysical", &R::exaPhysical),
        field("exaAuxiliary", &R::exaAuxiliary),
        field("general", &R::general),
        field("cognitive", &R::cognitive),
        field("emotional", &R::emotional),
        field("actOfWill", &R::actOfWill),
        field("recordTime", &R::recordTime),
        field("diagnoses", &R::diagnoses),
        field("taskBoards", &R::taskBoards),
    };
    return s;
}

QString OdsPatientAdmission::formatText() const {
    QString out;
    appendSection(out, "科室", dept);
    appendSection(out, "诊断", diagnosis);
    appendSection(out, "主诉", chiefComplaint);
    appendSection(out, "现病史", hisPresent);
    appendSection(out, "既往史", hisPast);
    appendSection(out, "个人史", hisPersonal);
    appendSection(out, "婚育史", hisMarriage);
    appendSection(out, "月经史", hisMenstrual);
    appendSection(out, "家族史", hisFamily);
    appendSection(out, "体格检查", exaPhysical);
    appendSection(out, "辅助检查", exaAuxiliary);
    appendSection(out, "一般状况", general);
    appendSection(out, "认知", cognitive);
    appendSection(out, "情感", emotional);
    appendSection(out, "意志行为", actOfWill);
    if (recordTime) {
        out += QStringLiteral("#### 记录时间：") + timeText(recordTime);
    }
    return out;
}

QString OdsPatientAdmission::recordTimeStr() const {
    return timeText(recordTime);
}

QList<framework::RecordPropInfo> OdsPatientAdmission::props() const {
    const std::pair<const char*, const OdsText*> order[] = {
        {"diagnosis", &diagnosis},     {"chiefComplaint", &chiefComplaint}, {"hisPresent", &hisPresent},
        {"hisPast", &hisPast},         {"hisPersonal", &hisPersonal},       {"hisMarriage", &hisMarriage},
        {"hisMenstrual", &hisMenstrual}, {"hisFamily", &hisFamily},         {"general", &general},
        {"cognitive", &cognitive},     {"emotional", &emotional},           {"behavioral", &actOfWill},
        {"exaPhysical", &exaPhysical}, {"exaAuxiliary", &exaAuxiliary},
    };
    QList<framework::RecordPropInfo> list;
    for (const auto& [key, text] : order) {
        if (*text) {
            list.append({QString::fromLatin1(key), **text});
        }
    }
    return list;
}

const framework::RecordSchema<OdsPatientRecord>& OdsPatientRecord::schema() {
    using R = OdsPatientRecord;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("empi", &R::empi, Required),
        field("gender", &R::gender),
        field("age", &R::age, Required),
        field("dept", &R::dept),
        field("serialNumber", &R::serialNumber),
        field("firstFollowUp", &R::firstFollowUp),
        field("chiefComplaint", &R::chiefComplaint),
        field("hisPresent", &R::hisPresent),
        field("hisPast", &R::hisPast),
        field("hisSurgical", &R::hisSurgical),
        field("hisAllergy", &R::hisAllergy),
        field("hisTrauma", &R::hisTrauma),
        field("hisMarriage", &R::hisMarriage),
        field("hisFamily", &R::hisFamily),
        field("hisInfections", &R::hisInfections),
        field("exaMental", &R::exaMental),
        field("exaAuxiliary", &R::exaAuxiliary),
        field("orders", &R::orders),
        field("dealWith", &R::dealWith),
        field("adverseDrugReports", &R::adverseDrugReports),
        field("recordTime", &R::recordTime),
    };
    return s;
}

const framework::RecordSchema<OdsPatientDischarge>& OdsPatientDischarge::schema() {
    using R = OdsPatientDischarge;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("empi", &R::empi, Required),
        field("age", &R::age, Required),
        field("dept", &R::dept),
        field("serialNumber", &R::serialNumber),
        field("process", &R::process),
        field("efficacy", &R::efficacy),
        field("admiDiagnosis", &R::admiDiagnosis),
        field("discDiagnosis", &R::discDiagnosis),
        field("admiStatus", &R::admiStatus),
        field("discStatus", &R::discStatus),
        field("discOrders", &R::discOrders),
        field("recordTime", &R::recordTime),
    };
    return s;
}

QString OdsPatientDischarge::formatText() const {
    QString out;
    appendSection(out, "入院诊断", admiDiagnosis);
    appendSection(out, "出院诊断", discDiagnosis);
    appendSection(out, "入院情况", admiStatus);
    appendSection(out, "出院情况", discStatus);
    appendSection(out, "出院医嘱", discOrders);
    if (recordTime) {
        out += QStringLiteral("#### 记录时间：") + timeText(recordTime) + QLatin1Char('\n');
    }
    return out;
}

QString OdsPatientDischarge::recordTimeStr() const {
    return timeText(recordTime);
}

const framework::RecordSchema<OdsPatientAdvice>& OdsPatientAdvice::schema() {
    using R = OdsPatientAdvice;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("empi", &R::empi, Required),
        field("content", &R::content),
        field("type", &R::type),
        field("startTime", &R::startTime),
        field("endTime", &R::endTime),
        field("recordTime", &R::recordTime),
    };
    return s;
}

QString OdsPatientAdvice::startTimeStr() const {
    return timeText(startTime);
}

QString OdsPatientAdvice::endTimeStr() const {
    return timeText(endTime);
}

}  // namespace qd::models

namespace qd::framework {

void JsonCodec<models::OdsPatientAdmission>::read(const Json& json, models::OdsPatientAdmission& out,
                                                  const JsonPath& path) {
    out.diagnoses.reset();
    out.taskBoards.reset();
    models::OdsPatientAdmission::fields().read(json, out, path);
}

Json JsonCodec<models::OdsPatientAdmission>::write(const models::OdsPatientAdmission& value) {
    return models::OdsPatientAdmission::fields().write(value);
}

}  // namespace qd::framework
