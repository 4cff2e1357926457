#include "plat/qt/json_file_preferences.h"

#include "plat/json/json_parse.h"
#include "plat/logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace qd::plat {
namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Json toJson(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toLongLong();
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        case QMetaType::QString:
            return utf8(value.toString());
        case QMetaType::QStringList: {
            Json list = Json::array();
            for (const auto& item : value.toStringList()) {
                list.push_back(utf8(item));
            }
            return list;
        }
        default:
            throw PlatformError(
                QStringLiteral("Preference values must be bool, integer, double, text or a list "
                               "of texts, not %1")
                    .arg(QString::fromLatin1(value.typeName())));
    }
}

// Returns an invalid QVariant for JSON values a preference cannot hold.
QVariant fromJson(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number_integer()) {
        return QVariant::fromValue<qint64>(value.get<qint64>());
    }
    if (value.is_number_float()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        return fromUtf8(value.get<std::string>());
    }
    if (value.is_array()) {
        QStringList list;
        for (const auto& item : value) {
            if (!item.is_string()) {
                return {};
            }
            list.append(fromUtf8(item.get<std::string>()));
        }
        return list;
    }
    return {};
}

}  // namespace

JsonFilePreferences::JsonFilePreferences(QString filePath) : filePath_(std::move(filePath)) {
    load();
}

void JsonFilePreferences::load() {
    QFile file(filePath_);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw PlatformError(
            QStringLiteral("Cannot read preferences %1: %2").arg(filePath_, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const Json doc = parseJson(QByteArrayView(bytes));
    if (doc.is_discarded() || !doc.is_object()) {
        const QString aside =
            filePath_ + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        qCWarning(lcPlat) << "Preference file is not a JSON object (or nests too deep); moved aside to"
                          << aside;
        QFile::rename(filePath_, aside);
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        const QVariant converted = fromJson(value);
        if (converted.isValid()) {
            values_.insert(fromUtf8(key), converted);
        }
    }
}

void JsonFilePreferences::save(const QHash<QString, QVariant>& values) const {
    QStringList sorted = values.keys();
    std::sort(sorted.begin(), sorted.end());
    Json doc = Json::object();
    for (const auto& key : sorted) {
        doc[utf8(key)] = toJson(values.value(key));
    }
    const std::string text = doc.dump(1);

    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        throw PlatformError(
            QStringLiteral("Cannot write preferences %1: %2").arg(filePath_, file.errorString()));
    }
}

QVariant JsonFilePreferences::value(const QString& key) const {
    return values_.value(key);
}

bool JsonFilePreferences::contains(const QString& key) const {
    return values_.contains(key);
}

QStringList JsonFilePreferences::keys() const {
    return values_.keys();
}

void JsonFilePreferences::setValue(const QString& key, const QVariant& value) {
    // The same value of the same type is already on disk: nothing to write.
    if (const auto it = values_.constFind(key);
        it != values_.constEnd() && it->metaType() == value.metaType() && *it == value) {
        return;
    }
    auto next = values_;
    next.insert(key, value);
    save(next);  // throws before the in-memory state changes
    values_ = std::move(next);
}

void JsonFilePreferences::remove(const QString& key) {
    if (!values_.contains(key)) {
        return;
    }
    auto next = values_;
    next.remove(key);
    save(next);
    values_ = std::move(next);
}

void JsonFilePreferences::clear() {
    save({});
    values_.clear();
}

}  // namespace qd::plat
