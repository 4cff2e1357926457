#pragma once

#include <QString>

#include <functional>

namespace qd::tessary {

// The rename every package swap goes through; tests replace it to make one rename fail.
using PackageRename = std::function<bool(const QString& from, const QString& to)>;
// Installs `rename` (an empty function puts back the plain rename).
void setPackageRename(PackageRename rename);
bool renamePackagePath(const QString& from, const QString& to);

// Puts the staged copy at `target`: an existing `target` first moves into a new backup folder
// `<parent of target>/<backupPrefix><random>`, then the staged copy takes its place and the backup
// is removed. When either rename fails the previous content goes back to `target` and
// framework::Error with the cause is raised; the staging folder is the caller's to remove.
void swapIntoPlace(const QString& staging, const QString& target, const QString& backupPrefix);

}  // namespace qd::tessary
