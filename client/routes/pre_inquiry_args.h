#pragma once

#include "models/research/user_subject.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace qd::client {

// The pre-inquiry screen's arguments, read from the optional extra map of "/preinquiry".
struct PreInquiryArgs {
    std::optional<models::UserSubject> subject;
    QString title;
    qint64 tableType = 25;
    qint64 tplId = -1;
    qint64 modeType = 1;
    qint64 productLine = 3;
    std::optional<qint64> twinId;
    std::optional<qint64> doctorId;
    // The whole extra map (empty when there was none).
    QVariantMap extra;

    // Subject: a non-empty "subjectJson" text decoded as a subject (any failure: no subject, and
    // "subject" is then not consulted); else a "subject" map; else none. Title: "title", else the
    // subject's name, else "AI 预问诊". Twin id: "twinId", else the subject's id.
    static PreInquiryArgs fromExtra(const QVariant& extra);
};

}  // namespace qd::client
