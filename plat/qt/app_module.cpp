#include "plat/qt/app_module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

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
    auto* module = new QLibrary(QDir(folder).filePath(fileName));
    void* address = reinterpret_cast<void*>(module->resolve(symbol));
    if (!address) {
        if (error) {
            *error = module->errorString();
        }
        delete module;
    }
    return address;
}

}  // namespace qd::plat
