#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace qd::tessary {

// A document the office readers cannot read: its message, the file when known, and the cause.
class OfficeFileException : public std::exception {
public:
    explicit OfficeFileException(QString message, std::optional<QString> filePath = std::nullopt,
                                 std::optional<QString> cause = std::nullopt);

    const QString& message() const { return message_; }
    const std::optional<QString>& filePath() const { return filePath_; }
    const std::optional<QString>& cause() const { return cause_; }
    // "OfficeFileException: <message>[ (file: <path>)][ - caused by: <cause>]".
    QString toString() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::optional<QString> filePath_;
    std::optional<QString> cause_;
    std::string what_;
};

class UnsupportedOfficeFileTypeException final : public OfficeFileException {
public:
    explicit UnsupportedOfficeFileTypeException(QString message) : OfficeFileException(std::move(message)) {}
};

}  // namespace qd::tessary
