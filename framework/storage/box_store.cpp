#include "framework/storage/box_store.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/logging.h"
#include "framework/storage/atomic_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qd::framework {

namespace {

bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

Json readEntries(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return Json::object();
    }
    const QByteArray bytes = readFile(path);
    Json parsed = parseJson(QByteArrayView(bytes));
    if (parsed.is_object()) {
        return parsed;
    }
    const QString aside =
        path + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (!QFile::rename(path, aside)) {
        throw IoError(QStringLiteral("Box file is not a JSON object and cannot be moved aside"), path);
    }
    qCWarning(lcFramework).noquote() << "Box file is not a JSON object (or nests too deep); moved aside to"
                                     << aside;
    return Json::object();
}

}  // namespace

Box::Box(QString name, QString filePath, Json entries)
    : name_(std::move(name)), filePath_(std::move(filePath)), entries_(std::move(entries)) {}

std::optional<Json> Box::get(const QString& key) const {
    const auto found = entries_.find(key.toStdString());
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return *found;
}

bool Box::containsKey(const QString& key) const {
    return entries_.contains(key.toStdString());
}

QStringList Box::keys() const {
    QStringList keys;
    for (const auto& [key, value] : entries_.items()) {
        keys << QString::fromStdString(key);
    }
    return keys;
}

void Box::put(const QString& key, Json value) {
    Json changed = entries_;
    changed[key.toStdString()] = std::move(value);
    save(changed);
}

void Box::remove(const QString& key) {
    if (!containsKey(key)) {
        return;
    }
    Json changed = entries_;
    changed.erase(key.toStdString());
    save(changed);
}

void Box::clear() {
    save(Json::object());
}

void Box::save(const Json& entries) {
    writeFileAtomically(filePath_, QByteArray::fromStdString(entries.dump()));
    entries_ = entries;
}

BoxStore::BoxStore(QString directory) : directory_(std::move(directory)) {
    if (!QDir().mkpath(directory_)) {
        throw IoError(QStringLiteral("Cannot create the box folder"), directory_);
    }
}

Box& BoxStore::openBox(const QString& name) {
    if (const auto found = boxes_.constFind(name); found != boxes_.constEnd()) {
        return **found;
    }
    if (!isPlainFileName(name)) {
        throw Error(QStringLiteral("Not a box name: ") + name);
    }
    const QString path = QDir(directory_).filePath(name);
    auto box = std::make_shared<Box>(name, path, readEntries(path));
    boxes_.insert(name, box);
    return *box;
}

}  // namespace qd::framework
