#pragma once

#include "framework/core/errors.h"

#include <QString>

#include <optional>

namespace qd::models {

struct KbTextOutcome {
    QString text;
    std::optional<framework::IoError> error;
};

// Blocking read of a knowledge base at `path` (see KbResource::fullText): a regular file, or the
// ".md" files under a folder, never through a symbolic link and never outside the canonical
// folder, at most `maxBytes` in all. Runs on any thread.
KbTextOutcome readKbText(const QString& path, qint64 maxBytes);

}  // namespace qd::models
