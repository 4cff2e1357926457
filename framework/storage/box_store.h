#pragma once

#include "framework/core/json.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qd::framework {

// One named box of a BoxStore: a key-value map kept in memory and in one JSON file. Every change
// rewrites the file atomically before it takes effect in memory, so a failed write (IoError)
// leaves both the file and the box as they were.
class Box {
public:
    Box(QString name, QString filePath, Json entries);

    const QString& name() const { return name_; }
    const QString& filePath() const { return filePath_; }

    std::optional<Json> get(const QString& key) const;
    bool containsKey(const QString& key) const;
    QStringList keys() const;
    int size() const { return int(entries_.size()); }

    void put(const QString& key, Json value);
    void remove(const QString& key);
    void clear();

private:
    void save(const Json& entries);

    QString name_;
    QString filePath_;
    Json entries_;
};

// The application's small embedded key-value store: a folder holding one file per box. A box is
// read when it is first opened and stays open for the life of the store. UI thread only.
class BoxStore {
public:
    // Creates the folder when it is missing; IoError when it cannot be made.
    explicit BoxStore(QString directory);

    const QString& directory() const { return directory_; }

    // The box called `name`, read from its file at the first call. A box name is a plain file name:
    // anything with a path separator, "." or ".." is refused with Error. A file that is not a JSON
    // object is moved aside (kept beside it with a ".corrupt-<time>" suffix) and the box starts
    // empty; an unreadable file raises IoError.
    Box& openBox(const QString& name);
    bool isBoxOpen(const QString& name) const { return boxes_.contains(name); }

private:
    QString directory_;
    QHash<QString, std::shared_ptr<Box>> boxes_;
};

}  // namespace qd::framework
