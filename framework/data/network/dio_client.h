#pragma once

#include "framework/core/json.h"
#include "framework/data/network/request_body.h"
#include "framework/data/network/request_options.h"

#include <QString>
#include <QUrlQuery>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::framework {

class HttpClient;

// The REST calls of the API clients over the shared HTTP client. Each returns the reply body as
// decoded (for backend calls the envelope object) and rethrows any failure unchanged. Every call
// keeps the shared client alive until it has finished, so a DioClient may go away meanwhile.
class DioClient {
public:
    explicit DioClient(std::shared_ptr<HttpClient> http);

    // On failure also logs "GET request failed: " and the address.
    QCoro::Task<Json> get(QString url, QUrlQuery queryParameters = {}, CallOptions options = {});
    QCoro::Task<Json> post(QString url, RequestBody data = {}, CallOptions options = {});
    QCoro::Task<Json> put(QString url, RequestBody data = {}, CallOptions options = {});
    QCoro::Task<Json> deleteResource(QString url, CallOptions options = {});
    // Streams the reply into `savePath`; the file appears only once the whole reply has arrived,
    // and a failure leaves whatever was there before.
    QCoro::Task<> download(QString url, ProgressCallback progress, QString savePath,
                           CallOptions options = {});
    // Multipart POST of one file: "file", "fileName", "path" and "Content-Type", in this order.
    QCoro::Task<Json> upload(QString url, ProgressCallback progress, QString filePath,
                             CallOptions options = {});

    const std::shared_ptr<HttpClient>& http() const { return http_; }

private:
    std::shared_ptr<HttpClient> http_;
};

}  // namespace qd::framework
