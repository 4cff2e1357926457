#pragma once

#include "framework/core/json.h"
#include "framework/data/network/dio_client.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

namespace qd::framework {

class AppLogSink;

// Base of every backend API client: holds the process's DioClient and records failures. An
// operation awaits its call, reads "data" out of the reply envelope and decodes it; any failure,
// a reply of the wrong shape included, is recorded with onError and rethrown unchanged.
class BaseAPI {
public:
    explicit BaseAPI(std::shared_ptr<DioClient> dio);
    virtual ~BaseAPI();

    // Records a failure: "TypeError: " and the message on the console and as a "sendLog" record for
    // a reply of the wrong shape (JsonError), "Error: " and the text on the console for anything
    // else; in the internal environment also a line in the application log text.
    void onError(const std::exception_ptr& error) const;
    static void recordError(AppLogSink* appLog, const std::exception_ptr& error);

    const std::shared_ptr<DioClient>& dio() const { return dio_; }

protected:
    // The "data" member of a reply envelope (null when absent); JsonError when the body is not an
    // object.
    static Json dataOf(const Json& body);

    // Awaits `reply` and decodes its "data" with `decode`; records and rethrows any failure.
    template <class T>
    static QCoro::Task<T> decoded(std::shared_ptr<DioClient> dio, QCoro::Task<Json> reply,
                                  T (*decode)(const Json& data)) {
        std::exception_ptr failure;
        try {
            const Json body = co_await std::move(reply);
            co_return decode(dataOf(body));
        } catch (...) {
            failure = std::current_exception();
        }
        recordError(appLogOf(*dio), failure);
        std::rethrow_exception(failure);
    }

private:
    static AppLogSink* appLogOf(const DioClient& dio);

    std::shared_ptr<DioClient> dio_;
};

}  // namespace qd::framework
