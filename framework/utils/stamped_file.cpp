#include "framework/utils/stamped_file.h"

#include "framework/core/errors.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

namespace qd::framework {

namespace {

QString randomTail() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString tail;
    for (int i = 0; i < 6; ++i) {
        tail += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof(kAlphabet) - 1))]);
    }
    return tail;
}

}  // namespace

std::unique_ptr<QFile> createStampedFile(const QString& folder, const QString& suffix) {
    const QDir dir(folder);
    QString lastError;
    // A clash needs the same second and the same six random characters; a few tries are plenty.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The minute stamp of timeNow() with the seconds added.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        auto file = std::make_unique<QFile>(dir.filePath(stamp + QLatin1Char('_') + randomTail() + suffix));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return file;
        }
        lastError = file->errorString();
        if (file->exists()) {
            continue;
        }
        break;
    }
    throw IoError(QStringLiteral("cannot create a new file in %1: %2").arg(folder, lastError), folder);
}

}  // namespace qd::framework
