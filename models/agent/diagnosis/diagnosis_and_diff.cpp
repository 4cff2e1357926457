#include "models/agent/diagnosis/diagnosis_and_diff.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<DiagnosisDetail>& DiagnosisDetail::schema() {
    static const RecordSchema<DiagnosisDetail> s{
        field("name", &DiagnosisDetail::name, Required),
        field("description", &DiagnosisDetail::description),
        field("code", &DiagnosisDetail::code),
        field("icd10Code", &DiagnosisDetail::icd10Code),
    };
    return s;
}

DiagnosisDetail DiagnosisDetail::fromJson(const Json& json) {
    return framework::fromJson<DiagnosisDetail>(json);
}

Json DiagnosisDetail::toJson() const {
    return schema().write(*this);
}

const RecordSchema<DiagnosisAndDiff>& DiagnosisAndDiff::schema() {
    static const RecordSchema<DiagnosisAndDiff> s{
        field("diagnoses", &DiagnosisAndDiff::diagnoses),
        field("differentialDiagnoses", &DiagnosisAndDiff::differentialDiagnoses),
    };
    return s;
}

DiagnosisAndDiff DiagnosisAndDiff::fromJson(const Json& json) {
    return framework::fromJson<DiagnosisAndDiff>(json);
}

Json DiagnosisAndDiff::toJson() const {
    return schema().write(*this);
}

namespace {
void appendDiagnoses(QString& text, const QString& heading, const QList<DiagnosisDetail>& list) {
    if (list.isEmpty()) {
        return;
    }
    text += heading + u'\n';
    for (const DiagnosisDetail& d : list) {
        text += d.name + QStringLiteral(": ") + d.description.value_or(QString()) + u'\n';
    }
}
}  // namespace

QString DiagnosisAndDiff::content() const {
    QString text;
    appendDiagnoses(text, QStringLiteral("诊断建议:"), diagnoses);
    appendDiagnoses(text, QStringLiteral("鉴别诊断:"), differentialDiagnoses);
    return text;
}

}  // namespace qd::models
