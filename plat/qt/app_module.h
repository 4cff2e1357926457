#pragma once

#include <QLoggingCategory>
#include <QString>

namespace qd::plat {

// Resolves `symbol` in the module `fileName` that sits beside the application library (and only
// there, so that no search path can put another library in its place). The module stays loaded
// for the rest of the process: objects it made may outlive any one caller. Null, with the reason in
// `error`, when the module or the symbol is missing.
void* resolveAppModule(const QString& fileName, const char* symbol, QString* error);

// The entry `symbol` of the module `fileName` as a function of type `Entry`; null when the module
// or the entry is missing, logged as a warning in `category` after `unavailable` (what the user
// loses) with the reason.
template <typename Entry>
Entry appModuleEntry(const char* fileName, const char* symbol, const QLoggingCategory& (*category)(),
                     const char* unavailable) {
    QString error;
    const auto entry = reinterpret_cast<Entry>(resolveAppModule(QString::fromLatin1(fileName), symbol, &error));
    if (!entry) {
        qCWarning(category).noquote() << unavailable << error;
    }
    return entry;
}

}  // namespace qd::plat
