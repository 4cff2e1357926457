#pragma once

#include <QString>

namespace qd::framework {

// Text assets compiled into the program with the Qt resource system, addressed by the paths the
// features use ("packages/tessary/assets/config/providers.json"). Each asset is read once and then
// served from memory. UI thread only.
class AssetBundle {
public:
    AssetBundle() = delete;

    // The asset's text (UTF-8). IoError naming the path when the program has no such asset.
    static QString loadString(const QString& path);
    // Forgets what was read, so that the next load reads the resource again.
    static void clearCache();
};

}  // namespace qd::framework
