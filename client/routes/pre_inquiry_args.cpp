#include "client/routes/pre_inquiry_args.h"

#include "framework/core/errors.h"
#include "framework/router/extra_map.h"
#include "framework/router/route_error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qd::client {

namespace {

models::UserSubject subjectFromMap(const QVariantMap& map) {
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
    try {
        return framework::fromJson<models::UserSubject>(framework::Json::parse(text.toStdString()));
    } catch (const framework::JsonError& e) {
        throw framework::RouteError(
            QStringLiteral("The pre-inquiry's \"subject\" is not a subject: %1").arg(e.message()));
    }
}

}  // namespace

PreInquiryArgs PreInquiryArgs::fromExtra(const QVariant& extra) {
    const framework::ExtraMap map(extra);
    PreInquiryArgs args;
    args.extra = map.map();

    const QVariant subjectJson = map.value(QStringLiteral("subjectJson"));
    if (subjectJson.metaType().id() == QMetaType::QString && !subjectJson.toString().isEmpty()) {
        args.subject = models::UserSubject::fromJsonText(subjectJson.toString());
    } else if (const auto subjectMap = map.optionalMap(QStringLiteral("subject"))) {
        args.subject = subjectFromMap(*subjectMap);
    }

    if (const auto title = map.optionalText(QStringLiteral("title"))) {
        args.title = *title;
    } else if (args.subject) {
        args.title = args.subject->name;
    } else {
        args.title = QStringLiteral("AI 预问诊");
    }
    args.tableType = map.integer(QStringLiteral("tableType"), 25);
    args.tplId = map.integer(QStringLiteral("tplId"), -1);
    args.modeType = map.integer(QStringLiteral("modeType"), 1);
    args.productLine = map.integer(QStringLiteral("productLine"), 3);
    args.twinId = map.optionalInteger(QStringLiteral("twinId"));
    if (!args.twinId && args.subject) {
        args.twinId = args.subject->id;
    }
    args.doctorId = map.optionalInteger(QStringLiteral("doctorId"));
    return args;
}

}  // namespace qd::client
