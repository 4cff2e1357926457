#include "tessary/core/scenario/runtime/atomic_file_store.h"

#include "framework/core/canonical_json.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/keyed_async_lock.h"
#include "framework/storage/atomic_file.h"
#include "tessary/core/logging.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <coroutine>

namespace qd::tessary {

namespace {

framework::KeyedAsyncLock& processLocks() {
    static framework::KeyedAsyncLock locks;
    return locks;
}

// Resumes the awaiting coroutine on a later turn of the event loop.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const {
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
    }
    void await_resume() const noexcept {}
};

QCoro::Task<void> writeWith(AtomicFileStore::FileWriter writer, QString path, QByteArray bytes) {
    writer(path, bytes);
    co_return;
}

void warnUnreadable(const QString& path, const QString& reason) {
    qCWarning(lcTessary).noquote() << QStringLiteral("AtomicFileStore: 读取 ") + path +
                                          QStringLiteral(" 失败（按 null 处理）: ") + reason;
}

}  // namespace

AtomicFileStore::AtomicFileStore()
    : AtomicFileStore([](const QString& path, const QByteArray& bytes) {
          framework::writeFileAtomically(path, bytes, {.createParentFolders = true});
      }) {}

AtomicFileStore::AtomicFileStore(FileWriter writer) : writer_(std::move(writer)) {}

QCoro::Task<void> AtomicFileStore::withLock(QString key, std::function<QCoro::Task<void>()> action) {
    framework::KeyedAsyncLock::Guard guard = co_await processLocks().acquire(key);
    // A key that was idle is granted at once; the action still starts on a later turn.
    const NextTurn nextTurn;
    co_await nextTurn;
    co_await action();
}

QCoro::Task<void> AtomicFileStore::writeJson(QString path, Json object) const {
    QByteArray bytes = framework::indentedJson(object, 2);
    co_await writeBytes(std::move(path), std::move(bytes));
}

QCoro::Task<void> AtomicFileStore::writeString(QString path, QString text) const {
    co_await writeBytes(std::move(path), text.toUtf8());
}

QCoro::Task<void> AtomicFileStore::writeBytes(QString path, QByteArray bytes) const {
    // The writer is copied: the action may outlive this store. (Named, not a temporary of the
    // co_await expression: GCC 12 destroys such temporaries twice.)
    std::function<QCoro::Task<void>()> action = [writer = writer_, path, bytes = std::move(bytes)] {
        return writeWith(writer, path, bytes);
    };
    co_await withLock(QStringLiteral("file:") + path, std::move(action));
}

std::optional<Json> AtomicFileStore::readJson(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (QFileInfo(path).isFile()) {
            warnUnreadable(path, file.errorString());
        }
        return std::nullopt;
    }
    // Read in pieces up to the cap: the buffer grows with what is there, not with the cap.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::clamp<qint64>(file.size(), 0, kMaxDocumentBytes) + 1));
    char piece[65536];
    for (;;) {
        const qint64 n = file.read(piece, sizeof piece);
        if (n < 0) {
            warnUnreadable(path, file.errorString());
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        bytes.append(piece, qsizetype(n));
        if (bytes.size() > kMaxDocumentBytes) {
            warnUnreadable(path, QStringLiteral("larger than %1 bytes").arg(kMaxDocumentBytes));
            return std::nullopt;
        }
    }
    framework::JsonParseFailure failure;
    Json value = framework::parseJson(QByteArrayView(bytes), &failure);
    if (value.is_discarded()) {
        warnUnreadable(path, failure.describe());
        return std::nullopt;
    }
    if (!value.is_object()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace qd::tessary
