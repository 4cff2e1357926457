#pragma once

#include "framework/core/record.h"
#include "framework/models/navigation/record_prop_info.h"
#include "models/task/task_board.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The hospital's clinical documents as the backend's detail layer keeps them; each names its
// patient by `empi`, the master patient index.
namespace qd::models {

using OdsText = std::optional<QString>;
using OdsInt = std::optional<qint64>;

struct OdsPatientDiagnosis {
    qint64 id = 0;
    QString empi;
    OdsText gender;
    qint64 age = 0;
    OdsText visitType;
    OdsText type;  // the category, such as "入院诊断" or "出院诊断"
    OdsText code;
    OdsText name;
    OdsText dept;
    OdsText serialNumber;
    OdsInt datetime;

    static const framework::RecordSchema<OdsPatientDiagnosis>& schema();

    // "yyyy-MM-dd" in local time; "" without a time.
    QString datetimeStr() const;
    // Purple for an admission diagnosis, green for a discharge diagnosis, grey otherwise.
    QColor nameColor() const;
};

// An admission record. Read from JSON, `diagnoses` and `taskBoards` are null when the reply lacks
// them; built in code they are empty lists.
struct OdsPatientAdmission {
    qint64 id = 0;
    QString empi;
    OdsText gender;
    qint64 age = 0;
    OdsText dept;
    OdsInt stars;
    OdsInt presentTotal;
    OdsText serialNumber;
    std::optional<bool> scoringTask;
    std::optional<bool> dialogTask;
    OdsText diagnosis;
    OdsText chiefComplaint;
    OdsText hisPresent;
    OdsText hisPast;
    OdsText hisPersonal;
    OdsText hisMarriage;
    OdsText hisMenstrual;
    OdsText hisFamily;
    OdsText exaPhysical;
    OdsText exaAuxiliary;
    OdsText general;
    OdsText cognitive;
    OdsText emotional;
    OdsText actOfWill;
    OdsInt recordTime;
    std::optional<QList<OdsPatientDiagnosis>> diagnoses = QList<OdsPatientDiagnosis>();
    std::optional<QList<TaskBoard>> taskBoards = QList<TaskBoard>();
    bool expanded = false;  // view state only

    // The JSON keys; reading goes through the codec below, which starts the lists null.
    static const framework::RecordSchema<OdsPatientAdmission>& fields();

    // Markdown: "#### heading：" and the text for each field that is not null, then the record
    // time (no line feed after it).
    QString formatText() const;
    QString recordTimeStr() const;
    // The scorable properties that are not null, `actOfWill` under the key "behavioral".
    QList<framework::RecordPropInfo> props() const;
};

// An outpatient record.
struct OdsPatientRecord {
    qint64 id = 0;
    QString empi;
    OdsText gender;
    qint64 age = 0;
    OdsText dept;
    OdsText serialNumber;
    OdsText firstFollowUp;
    OdsText chiefComplaint;
    OdsText hisPresent;
    OdsText hisPast;
    OdsText hisSurgical;
    OdsText hisAllergy;
    OdsText hisTrauma;
    OdsText hisMarriage;
    OdsText hisFamily;
    OdsText hisInfections;
    OdsText exaMental;
    OdsText exaAuxiliary;
    OdsText orders;
    OdsText dealWith;
    OdsText adverseDrugReports;
    OdsInt recordTime;

    static const framework::RecordSchema<OdsPatientRecord>& schema();
};

struct OdsPatientDischarge {
    qint64 id = 0;
    QString empi;
    qint64 age = 0;
    OdsText dept;
    OdsText serialNumber;
    OdsText process;
    OdsText efficacy;
    OdsText admiDiagnosis;
    OdsText discDiagnosis;
    OdsText admiStatus;
    OdsText discStatus;
    OdsText discOrders;
    OdsInt recordTime;

    static const framework::RecordSchema<OdsPatientDischarge>& schema();

    // Markdown like the admission's; the record-time line ends with a line feed.
    QString formatText() const;
    QString recordTimeStr() const;
};

// A medical order.
struct OdsPatientAdvice {
    qint64 id = 0;
    QString empi;
    OdsText content;
    OdsInt type;
    OdsInt startTime;
    OdsInt endTime;
    OdsInt recordTime;

    static const framework::RecordSchema<OdsPatientAdvice>& schema();

    QString startTimeStr() const;
    QString endTimeStr() const;
};

}  // namespace qd::models

namespace qd::framework {

template <>
struct JsonCodec<models::OdsPatientAdmission> {
    static void read(const Json& json, models::OdsPatientAdmission& out, const JsonPath& path);
    static Json write(const models::OdsPatientAdmission& value);
};

}  // namespace qd::framework
