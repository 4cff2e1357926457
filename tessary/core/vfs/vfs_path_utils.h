#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

// The reserved top-level folders of every session workspace.
namespace ReservedDirectoryNames {

// "inbox", "workspace", "artifacts", "exports", "cache", "archived", "temp", "outputs", "config"
const QStringList& all();
// The inbox's "records" and "uploads".
const QStringList& inboxSubdirectories();

// Workspace-relative paths: "inbox", "inbox/…" or "/inbox/…" (likewise "archived").
bool isInboxPath(const QString& relativePath);
bool isArchivedPath(const QString& relativePath);
bool isReadOnlyInputPath(const QString& relativePath);

}  // namespace ReservedDirectoryNames

// Texts of the four virtual schemes.
namespace VFSPathUtils {

// "workspace://", "external://", "temp://", "skill://"
const QStringList& schemes();
bool isVirtualPath(const QString& path);
// Keys "scheme", "id", "path"; none for any other text.
std::optional<QHash<QString, QString>> parseVirtualPath(const QString& path);
// The "path" part of the parse, "" when the text is not virtual.
QString getRelativePath(const QString& path);
// "workspace://" + the path without one leading "/".
QString workspacePath(const QString& relative);

}  // namespace VFSPathUtils

}  // namespace qd::tessary
