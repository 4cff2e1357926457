#pragma once

#include <QString>

#include <stdexcept>

namespace qd::framework {

// Base of the typed failures of this code base. The message is user- or log-facing text
// and never carries secrets.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// A JSON document or record did not have the expected shape. `key()` names the offending key
// (dotted path for nested records) when there is one.
class JsonError : public Error {
public:
    explicit JsonError(const QString& message, const QString& key = {}) : Error(message), key_(key) {}
    const QString& key() const noexcept { return key_; }

private:
    QString key_;
};

// A file system operation failed; `path()` is the file concerned.
class IoError : public Error {
public:
    IoError(const QString& message, const QString& path) : Error(message), path_(path) {}
    const QString& path() const noexcept { return path_; }

private:
    QString path_;
};

}  // namespace qd::framework
