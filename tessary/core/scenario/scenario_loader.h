#pragma once

#include "tessary/core/scenario/models/agentic_scenario.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

// Turns scenario documents on disk into scenarios: one file, or every package below a folder.
// Stateless; the file work runs on the thread pool in the awaitable forms.
class ScenarioLoader {
public:
    // Scenario documents are small; a larger file is refused as unreadable.
    static constexpr qint64 kMaxDocumentBytes = 4 * 1024 * 1024;

    // Every readable SCENARIO.md (any letter case) at any depth, links not followed, in listing
    // order. A bad file is logged and skipped; a folder that cannot be listed raises
    // framework::IoError "Failed to load scenarios from directory: ...". A missing folder gives none.
    static QCoro::Task<QList<AgenticScenario>> loadFromDirectory(QString path);
    static QList<AgenticScenario> loadDirectoryNow(const QString& path);

    // None for a missing or blank file; ScenarioFormatError "Failed to load scenario file <path>: ..."
    // when the document cannot be read; read errors as framework::IoError.
    static QCoro::Task<std::optional<AgenticScenario>> loadFromFile(QString path);
    static std::optional<AgenticScenario> loadFileNow(const QString& path);
};

}  // namespace qd::tessary
