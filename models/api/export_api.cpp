#include "models/api/export_api.h"

#include "framework/config/endpoints.h"
#include "framework/data/network/app_log_sink.h"
#include "models/api/api_call.h"
#include "models/api/reply_shapes.h"
#include "models/export/export_metadata.h"
#include "models/export/export_requests.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace qd::models {

using framework::Endpoints;
using framework::Json;

namespace {

// Hospital data never enters the application's log text: the line names the call and counts the
// entries of the reply.
template <class T>
QCoro::Task<QList<T>> countedList(std::shared_ptr<framework::DioClient> dio, QString label,
                                  QCoro::Task<Json> reply) {
    std::exception_ptr failure;
    try {
        const Json body = co_await std::move(reply);
        const Json value = api_support::dataMember(body);
        if (framework::AppLogSink* log = api_support::appLogOf(*dio)) {
            log->appendLog(label + QStringLiteral(": ") +
                           (value.is_array() ? QStringLiteral("%1 entries").arg(value.size())
                                             : QStringLiteral("no list")));
        }
        co_return api::listData<T>(value);
    } catch (...) {
        failure = std::current_exception();
    }
    framework::BaseAPI::recordError(api_support::appLogOf(*dio), failure);
    std::rethrow_exception(failure);
}

}  // namespace

QCoro::Task<QList<DeviceHealthMetadataVO>> ExportApi::queryDeviceHealthMetadata() {
    return decoded<QList<DeviceHealthMetadataVO>>(dio(), dio()->post(Endpoints::queryDeviceHealthMetadata.url()),
                                                  &api::listData<DeviceHealthMetadataVO>);
}

QCoro::Task<QList<PatientMetadataVO>> ExportApi::queryOraPatientMetadata() {
    return countedList<PatientMetadataVO>(dio(), QStringLiteral("queryOraPatientMetadata"),
                                          dio()->post(Endpoints::queryOraPatientMetadata.url()));
}

QCoro::Task<QList<FormMetadata>> ExportApi::queryFormMetadataList(MetadataRequest request) {
    return decoded<QList<FormMetadata>>(
        dio(), dio()->post(Endpoints::queryFormMetadataList.url(), framework::toJson(request)),
        &api::listData<FormMetadata>);
}

QCoro::Task<QList<QuizMetadata>> ExportApi::queryQuizMetadataList(MetadataRequest request) {
    return decoded<QList<QuizMetadata>>(
        dio(), dio()->post(Endpoints::queryQuizMetadataList.url(), framework::toJson(request)),
        &api::listData<QuizMetadata>);
}

QCoro::Task<QList<DevicesHealthExportVO>> ExportApi::queryMultiDeviceHealthTableRows(
    DevicesHealthExportRequest request) {
    return decoded<QList<DevicesHealthExportVO>>(
        dio(), dio()->post(Endpoints::queryMultiDeviceHealthTableRows.url(), framework::toJson(request)),
        &api::listData<DevicesHealthExportVO>);
}

QCoro::Task<QList<OraPatientsExportVO>> ExportApi::queryOraPatientsTableRows(OraPatientsExportRequest request) {
    return countedList<OraPatientsExportVO>(
        dio(), QStringLiteral("queryOraPatientsTableRows"),
        dio()->post(Endpoints::queryOraPatientsTableRows.url(), framework::toJson(request)));
}

QCoro::Task<QList<UserSummary>> ExportApi::queryUserFormList(UserDataRequest request) {
    return decoded<QList<UserSummary>>(
        dio(), dio()->post(Endpoints::queryUserFormList.url(), framework::toJson(request)),
        &api::listData<UserSummary>);
}

QCoro::Task<QList<UserQuiz>> ExportApi::queryUserQuizList(UserDataRequest request) {
    return decoded<QList<UserQuiz>>(dio(),
                                    dio()->post(Endpoints::queryUserQuizList.url(), framework::toJson(request)),
                                    &api::listData<UserQuiz>);
}

QCoro::Task<QList<UserSummary>> ExportApi::queryGroupFormList(GroupDataRequest request) {
    return decoded<QList<UserSummary>>(
        dio(), dio()->post(Endpoints::queryGroupFormList.url(), framework::toJson(request)),
        &api::listData<UserSummary>);
}

QCoro::Task<QList<UserQuiz>> ExportApi::queryGroupQuizList(GroupDataRequest request) {
    return decoded<QList<UserQuiz>>(dio(),
                                    dio()->post(Endpoints::queryGroupQuizList.url(), framework::toJson(request)),
                                    &api::listData<UserQuiz>);
}

}  // namespace qd::models
