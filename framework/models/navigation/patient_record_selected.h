#pragma once

#include <QString>
#include <QtGlobal>

namespace qd::framework {

// A pick of a hospital record and one of its properties, handed between the record and the
// scoring and dialog benches. Built in code only.
struct PatientRecordSelected {
    QString empi;  // the patient's master index; empty: no record chosen
    qint64 tableId = -1;
    int tableType = -1;  // 12 for admission records
    QString tableProp;   // the property key
    QString code;        // the patient's diagnosis code
    QString content;     // the selected text or the property's whole text

    // The benches speak of the selected text as `text`.
    const QString& text() const { return content; }
    void setText(const QString& value) { content = value; }
    bool isEmpty() const { return empi.isEmpty(); }

    friend bool operator==(const PatientRecordSelected&, const PatientRecordSelected&) = default;
};

}  // namespace qd::framework
