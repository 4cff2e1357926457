#pragma once

#include <QString>

namespace qd::plat {

// Resolves `symbol` in the module `fileName` that sits beside the application library (and only
// there, so that no search path can put another library in its place). The module stays loaded
// for the rest of the process: objects it made may outlive any one caller. Null, with the reason in
// `error`, when the module or the symbol is missing.
void* resolveAppModule(const QString& fileName, const char* symbol, QString* error);

}  // namespace qd::plat
