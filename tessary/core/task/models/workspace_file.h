#pragma once

#include "framework/core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

enum class WorkspaceFileType { data, report, code, image, document, spreadsheet, chart, config, log, other };

// "data", "report", …
QString workspaceFileTypeName(WorkspaceFileType type);

// One file of an agent workspace. An immutable value: built whole, shared by copy.
struct WorkspaceFile {
    QString id;
    QString name;
    QString path;
    WorkspaceFileType type = WorkspaceFileType::other;
    std::optional<QString> mimeType;
    std::optional<qint64> size;
    bool isDirectory = false;
    std::optional<QString> taskId;
    std::optional<QString> patientId;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> modifiedAt;
    std::optional<QString> content;
    std::optional<QString> previewUrl;
    std::optional<QString> thumbnailUrl;
    QStringList tags;
    bool isAIGenerated = false;
    // A JSON object when present.
    std::optional<framework::Json> metadata;

    // The last "."-separated piece of the name, lower-cased; none without a ".".
    std::optional<QString> extension() const;
    bool isCode() const;
    bool isImage() const;
    // "512 B", "1.5 KB", "1.0 MB", "1.0 GB"; none without a size.
    std::optional<QString> sizeDisplay() const;
    // Every key, absent values as null.
    framework::Json toJson() const;
    // "WorkspaceFile(id: …, name: …, …)"
    QString toString() const;

    // The extension without its dot, any case.
    static WorkspaceFileType inferTypeFromExtension(const QString& extension);
    // The size steps of sizeDisplay.
    static QString formatSize(qint64 bytes);

    bool operator==(const WorkspaceFile& other) const;
    // Record kind and every field; equal records hash alike.
    size_t hash(size_t seed = 0) const;
    friend size_t qHash(const WorkspaceFile& file, size_t seed = 0) { return file.hash(seed); }
};

// One directory of an agent workspace with its files and sub-directories, recursively.
struct WorkspaceDirectory {
    QString id;
    QString name;
    QString path;
    std::optional<QString> taskId;
    std::optional<QString> patientId;
    QList<WorkspaceFile> files;
    QList<WorkspaceDirectory> subdirectories;
    QDateTime createdAt;
    QDateTime modifiedAt;
    bool isSystem = false;
    std::optional<framework::Json> metadata;

    // Own files, then each sub-directory's, depth first.
    QList<WorkspaceFile> allFiles() const;
    qsizetype totalFileCount() const;
    framework::Json toJson() const;
    QString toString() const;

    bool operator==(const WorkspaceDirectory& other) const;
    size_t hash(size_t seed = 0) const;
    friend size_t qHash(const WorkspaceDirectory& directory, size_t seed = 0) { return directory.hash(seed); }
};

}  // namespace qd::tessary
