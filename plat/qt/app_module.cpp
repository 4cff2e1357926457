#include "plat/qt/app_module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QList>
#include <QMutex>

#include <dlfcn.h>

#include <memory>

namespace qd::plat {

namespace {

// The folder of the library this code is in.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&resolveAppModule), &info) == 0 || !info.dli_fname) {
        return {};
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

}  // namespace

void* resolveAppModule(const QString& fileName, const char* symbol, QString* error) {
    const QString folder = ownFolder();
    if (folder.isEmpty()) {
        if (error) {
            *error = QStringLiteral("the application library's folder is unknown");
        }
        return nullptr;
    }
    // A module stays loaded for the process's life: what it made lives on in its callers. The list
    // is never destroyed either, so the modules stay reachable to the very end.
    static auto* const loaded = new QList<QLibrary*>;
    auto module = std::make_unique<QLibrary>(QDir(folder).filePath(fileName));
    void* address = reinterpret_cast<void*>(module->resolve(symbol));
    if (!address) {
        if (error) {
            *error = module->errorString();
        }
        return nullptr;
    }
    static QMutex guard;
    const QMutexLocker lock(&guard);
    loaded->append(module.release());
    return address;
}

}  // namespace qd::plat
