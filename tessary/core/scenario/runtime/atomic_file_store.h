#pragma once

#include "framework/core/json.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qd::tessary {

using framework::Json;

// The files of scenario runs: writes serialised per key, each file replaced atomically, JSON
// documents read tolerantly with a size cap.
//
// Locks are one table per process, shared by every store, so two repositories serialise on the
// same keys. An action must never wait for another action queued under its own key.
class AtomicFileStore {
public:
    // Replaces one file; throws on failure and leaves the previous file then.
    using FileWriter = std::function<void(const QString& path, const QByteArray& bytes)>;

    // Documents larger than this are not read.
    static constexpr qint64 kMaxDocumentBytes = qint64(32) * 1024 * 1024;

    // Writes with framework::writeFileAtomically (temporary file beside the target, fsync,
    // rename, folder flushed), creating missing parent folders.
    AtomicFileStore();
    // Writes through `writer` (tests inject failures here).
    explicit AtomicFileStore(FileWriter writer);

    // Runs `action` after every earlier action of `key` has finished, never inside this call
    // (not even for an idle key), and completes with its outcome. A failed action does not stop
    // later ones.
    static QCoro::Task<void> withLock(QString key, std::function<QCoro::Task<void>()> action);

    // The object as JSON indented by two spaces per level, written with `writeString`.
    QCoro::Task<void> writeJson(QString path, Json object) const;
    // Under the lock "file:" + path (the path exactly as given): the text as UTF-8, replacing
    // the file in one step. A failure reaches the caller and leaves the previous file.
    QCoro::Task<void> writeString(QString path, QString text) const;

    // The JSON object stored at `path`, or none: silently when there is no such file or it holds
    // another JSON value; with a warning when it cannot be read, is too large or does not parse.
    // Takes no lock: every file is replaced whole, so a reader sees the previous or the new one.
    std::optional<Json> readJson(const QString& path) const;

private:
    QCoro::Task<void> writeBytes(QString path, QByteArray bytes) const;

    FileWriter writer_;
};

}  // namespace qd::tessary
