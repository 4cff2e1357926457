#pragma once

#include "framework/data/network/dio_exception.h"
#include "framework/data/network/http_response.h"
#include "framework/data/network/request_options.h"

#include <QByteArray>
#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include <array>
#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qd::framework {

class Clock;
class HttpReplyStream;

struct TransferTimeouts {
    std::optional<std::chrono::milliseconds> connect;
    // Longest pause while the body goes out.
    std::optional<std::chrono::milliseconds> send;
    // Longest wait for the reply once the request is out, and longest pause while it comes in.
    std::optional<std::chrono::milliseconds> receive;
};

// One HTTP exchange over QNetworkAccessManager, with no handlers around it: sends the request as
// it stands, enforces the time-outs, decodes the body or streams it to the save path, and turns
// every transport failure and every unsuccessful HTTP status into a DioException. A streamed body
// goes to a temporary file beside the target that replaces the target only after a complete,
// successful reply. A local file that cannot be read or written raises IoError.
class HttpTransfer {
public:
    HttpTransfer() = delete;

    // `manager` and `clock` must outlive the call; `request.uri` must be set. The body is read as
    // it arrives and held up to `maxBodyBytes` (whatever the status; a download to a file is not
    // held): a longer one, announced or found, aborts the exchange with bodyTooLarge().
    static QCoro::Task<HttpResponse> run(QNetworkAccessManager* manager, Clock* clock, RequestOptions request,
                                         TransferTimeouts timeouts, qint64 maxBodyBytes);

    // Sends the request and returns as soon as the reply's head is in, whatever its status; the
    // body is then read piece by piece as it arrives. Transport failures and time-outs before the
    // head raise DioException. The request's response type and save path are not used.
    static QCoro::Task<std::unique_ptr<HttpReplyStream>> open(QNetworkAccessManager* manager, Clock* clock,
                                                              RequestOptions request,
                                                              TransferTimeouts timeouts);

    // Exchanges sent through this class that are still running, on any thread.
    static int unfinished();
    // Aborts the running exchanges of the calling thread; each waiter resumes with its cancellation
    // before this returns. For a clean end of an application whose services are about to go.
    static void abortUnfinished();

    // The failure of a reply whose body passed the reader's limit (DioExceptionType::Unknown,
    // the limit named in its message).
    static DioException bodyTooLarge(const RequestSummary& request, qint64 limit,
                                     std::optional<int> statusCode = std::nullopt);
    static QString bodyTooLargeMessage(qint64 limit);
};

// A reply whose body is read as it arrives (HttpTransfer::open). The receive time-out limits the
// pause between two pieces, counted from the later of the last arrival and the last read. While
// the reader does not read, little is buffered and the sender is held back. Destroying the
// object aborts an exchange that has not ended. The manager and clock of open() must outlive it.
class HttpReplyStream {
public:
    struct Private;
    explicit HttpReplyStream(std::unique_ptr<Private> d);
    ~HttpReplyStream();
    HttpReplyStream(const HttpReplyStream&) = delete;
    HttpReplyStream& operator=(const HttpReplyStream&) = delete;

    int statusCode() const;
    bool isSuccess() const;
    const HttpHeaders& headers() const;
    const RequestSummary& request() const;

    // Awaits the next piece of the body: none once the body has ended. Raises DioException when
    // the exchange fails while the body comes in (time-out, broken connection). A coroutine that
    // is destroyed while it waits leaves nothing behind.
    class NextPiece {
    public:
        explicit NextPiece(Private* d);
        NextPiece(NextPiece&& other) noexcept : d_(other.d_) {}  // only before it is awaited
        NextPiece& operator=(NextPiece&&) = delete;
        ~NextPiece();

        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        std::optional<QByteArray> await_resume();

    private:
        void disconnectAll();

        Private* d_;
        std::array<QMetaObject::Connection, 3> connections_;
        bool resumed_ = false;
    };
    NextPiece next();

    // Reads the rest of the body into one array of at most `limit` bytes. A body announced or
    // found to be longer aborts the exchange and fails with HttpTransfer::bodyTooLarge; the
    // failures of next() pass through.
    QCoro::Task<QByteArray> readAll(qint64 limit);

    // Ends the exchange from the event loop; a read then fails with DioExceptionType::Cancel.
    void abort();

private:
    std::unique_ptr<Private> d_;
};

}  // namespace qd::framework
