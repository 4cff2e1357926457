#include "framework/core/asset_bundle.h"

#include "framework/core/errors.h"

#include <QFile>
#include <QHash>

namespace qd::framework {

namespace {

QHash<QString, QString>& cache() {
    static QHash<QString, QString> texts;
    return texts;
}

}  // namespace

QString AssetBundle::loadString(const QString& path) {
    if (const auto it = cache().constFind(path); it != cache().constEnd()) {
        return it.value();
    }
    QFile file(QStringLiteral(":/") + path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Unable to load asset: ") + path, path);
    }
    const QString text = QString::fromUtf8(file.readAll());
    cache().insert(path, text);
    return text;
}

void AssetBundle::clearCache() {
    cache().clear();
}

}  // namespace qd::framework
