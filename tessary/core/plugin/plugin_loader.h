#pragma once

#include "tessary/core/plugin/models/plugin.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qd::tessary {

// Finds plug-in packages below a plug-ins folder and loads each with its commands, agents, hooks
// and skills. Component folders are walked without following symbolic links, so a package cannot
// pull in files from outside itself; files are read up to a size cap. No state; the awaitable
// forms do the file work on the thread pool.
class PluginLoader {
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // Package folders directly below `pluginsDir` (links to folders count) whose plugin.json is usable.
    static QCoro::Task<QStringList> discoverPlugins(QString pluginsDir);
    static QStringList discoverPluginsNow(const QString& pluginsDir);
    // plugin.json decodes to an object with "name" or "pluginId", "version" and "description".
    static bool validatePlugin(const QString& pluginDir);
    // Every discovered package that loads, in discovery order; failures are logged and skipped.
    static QCoro::Task<QList<AgenticPlugin>> loadPlugins(QString pluginsDir);
    static QList<AgenticPlugin> loadPluginsNow(const QString& pluginsDir);
    // PluginNotFoundException without plugin.json, PluginLoadException for every other failure.
    static QCoro::Task<AgenticPlugin> loadPlugin(QString pluginDir);
    static AgenticPlugin loadPluginNow(const QString& pluginDir);

    // The hooks file of a package: one hook per entry, named "<plugin>-<index>"; any fault gives none.
    static QList<HookComponent> loadHooks(const QString& hooksPath, const QString& pluginName);
};

}  // namespace qd::tessary
