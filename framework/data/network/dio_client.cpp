#include "framework/data/network/dio_client.h"

#include "framework/data/network/http_client.h"
#include "framework/data/network/network_logging.h"

#include <QRandomGenerator>

namespace qd::framework {

namespace {

RequestOptions requestOf(QByteArray method, QString url, RequestBody body, const CallOptions& options) {
    RequestOptions request;
    request.method = std::move(method);
    request.path = std::move(url);
    request.body = std::move(body);
    request.headers = options.headers;
    request.sendTimeout = options.sendTimeout;
    request.receiveTimeout = options.receiveTimeout;
    request.responseType = options.responseType;
    return request;
}

QCoro::Task<Json> dataOf(std::shared_ptr<HttpClient> http, RequestOptions request) {
    HttpResponse response = co_await http->fetch(std::move(request));
    co_return std::move(response.data);
}

QCoro::Task<Json> getLogged(std::shared_ptr<HttpClient> http, RequestOptions request) {
    const QString url = request.path;
    std::exception_ptr failure;
    try {
        HttpResponse response = co_await http->fetch(std::move(request));
        co_return std::move(response.data);
    } catch (const std::exception& error) {
        qCWarning(lcNetwork).noquote() << "GET request failed: " + url << error.what();
        failure = std::current_exception();
    } catch (...) {
        qCWarning(lcNetwork).noquote() << "GET request failed: " + url;
        failure = std::current_exception();
    }
    std::rethrow_exception(failure);
}

QCoro::Task<> streamed(std::shared_ptr<HttpClient> http, RequestOptions request) {
    co_await http->fetch(std::move(request));
}

QByteArray newBoundary() {
    return "--quillondesk-boundary-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

}  // namespace

DioClient::DioClient(std::shared_ptr<HttpClient> http) : http_(std::move(http)) {}

QCoro::Task<Json> DioClient::get(QString url, QUrlQuery queryParameters, CallOptions options) {
    RequestOptions request = requestOf("GET", std::move(url), {}, options);
    request.query = std::move(queryParameters);
    return getLogged(http_, std::move(request));
}

QCoro::Task<Json> DioClient::post(QString url, RequestBody data, CallOptions options) {
    return dataOf(http_, requestOf("POST", std::move(url), std::move(data), options));
}

QCoro::Task<Json> DioClient::put(QString url, RequestBody data, CallOptions options) {
    return dataOf(http_, requestOf("PUT", std::move(url), std::move(data), options));
}

QCoro::Task<Json> DioClient::deleteResource(QString url, CallOptions options) {
    return dataOf(http_, requestOf("DELETE", std::move(url), {}, options));
}

QCoro::Task<> DioClient::download(QString url, ProgressCallback progress, QString savePath,
                                  CallOptions options) {
    options.responseType = ResponseType::Stream;
    RequestOptions request = requestOf("GET", std::move(url), {}, options);
    request.onReceiveProgress = std::move(progress);
    request.savePath = std::move(savePath);
    return streamed(http_, std::move(request));
}

QCoro::Task<Json> DioClient::upload(QString url, ProgressCallback progress, QString filePath,
                                    CallOptions options) {
    const QByteArray boundary = newBoundary();
    // Named here so that the request handler leaves it alone.
    options.headers.set("Content-Type", "multipart/form-data; boundary=" + boundary);
    RequestOptions request =
        requestOf("POST", std::move(url), RequestBody::multipartFile(std::move(filePath), boundary), options);
    request.onSendProgress = std::move(progress);
    return dataOf(http_, std::move(request));
}

}  // namespace qd::framework
