#pragma once

#include "framework/core/errors.h"

#include <QString>

#include <optional>

namespace qd::tessary {

// Failure of the virtual file system; its text form names the virtual and, when known, the host path.
class VFSException : public framework::Error {
public:
    VFSException(const QString& message, const QString& virtualPath,
                 std::optional<QString> physicalPath = std::nullopt);
    const QString& virtualPath() const noexcept { return virtualPath_; }
    const std::optional<QString>& physicalPath() const noexcept { return physicalPath_; }
    // "VFSException: <message> (virtual: <path>)" and " (physical: <path>)" when known.
    QString text() const;

private:
    QString virtualPath_;
    std::optional<QString> physicalPath_;
};

// A path that leaves the folder it was resolved against.
class VFSAccessDeniedException : public VFSException {
public:
    using VFSException::VFSException;
};

// An unknown scheme, alias or skill.
class VFSInvalidPathException : public VFSException {
public:
    using VFSException::VFSException;
};

}  // namespace qd::tessary
