#include "models/api/download_api.h"

#include "framework/config/endpoints.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/json_path.h"
#include "models/api/api_call.h"
#include "models/api/reply_shapes.h"
#include "models/export/subject_download.h"

namespace qd::models {

using framework::Json;

namespace {

QString replyText(const Json& body) {
    return api::textData(body);
}

}  // namespace

QCoro::Task<QString> DownloadApi::downloadSubjectDataRaw(SubjectDownloadRequest request) {
    framework::CallOptions options;
    options.responseType = framework::ResponseType::Plain;
    return api_support::readReplyBy<QString>(
        dio(),
        dio()->post(framework::Endpoints::downloadSubjectData.url(), framework::toJson(request), options),
        &replyText);
}

QCoro::Task<QString> downloadSubjectData(std::shared_ptr<DownloadApi> api, qint64 subjectId, qint64 startTime,
                                         qint64 endTime) {
    SubjectDownloadRequest request;
    request.subjectId = subjectId;
    request.startTime = startTime;
    request.endTime = endTime;
    return api->downloadSubjectDataRaw(request);
}

SubjectDownloadVO readSubjectDownload(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    framework::JsonParseFailure failure;
    const Json envelope = framework::parseJson(QByteArrayView(bytes), &failure);
    if (envelope.is_discarded()) {
        throw framework::Error(QStringLiteral("FormatException: %1").arg(failure.describe()));
    }
    if (!envelope.is_object()) {
        framework::JsonPath().failType("an object", envelope);
    }
    const auto code = envelope.find("code");
    if (code == envelope.end() || !code->is_number() || code->get<double>() != 200) {
        const auto message = envelope.find("errorMsg");
        throw framework::Error(message != envelope.end() && message->is_string()
                                   ? framework::toQString(message->get<std::string>())
                                   : QStringLiteral("The download was refused"));
    }
    const auto data = envelope.find("data");
    return framework::fromJson<SubjectDownloadVO>(data == envelope.end() ? Json() : *data);
}

}  // namespace qd::models
