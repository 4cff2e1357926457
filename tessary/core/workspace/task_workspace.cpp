#include "tessary/core/workspace/task_workspace.h"

#include "tessary/core/session/models/session_message.h"

#include <array>

namespace qd::tessary {

using namespace qd::framework;

namespace {

constexpr std::array kTypeNames{"client",      "supervisorProject", "supervisorTemplates",
                                "userDefined", "project",           "temporary"};
constexpr std::array kStatusNames{"creating", "ready", "busy", "error", "archived"};
constexpr std::array kZoneNames{"projects", "templates", "exports", "scratch"};

// The value whose name the text is; `fallback` for any other value, text or not.
template <class E, std::size_t N>
E enumByName(const Json& value, const std::array<const char*, N>& names, E fallback) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i) {
            if (text == names[i]) {
                return static_cast<E>(i);
            }
        }
    }
    return fallback;
}

QDateTime readDateTime(const Json& value, const JsonPath& path) {
    if (!value.is_string()) {
        path.failType("an ISO-8601 date-time text", value);
    }
    const QDateTime time =
        QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs);
    if (!time.isValid()) {
        path.fail(QStringLiteral("is not an ISO-8601 date-time"));
    }
    return time;
}

Json writeDateTime(const std::optional<QDateTime>& time) {
    return time ? Json(toIso8601(*time).toStdString()) : Json();
}

}  // namespace

QString workspaceTypeName(WorkspaceType type) {
    return QString::fromLatin1(kTypeNames[std::size_t(type)]);
}

QString workspaceStatusName(WorkspaceStatus status) {
    return QString::fromLatin1(kStatusNames[std::size_t(status)]);
}

QString supervisorZoneName(SupervisorZone zone) {
    return QString::fromLatin1(kZoneNames[std::size_t(zone)]);
}

const RecordSchema<WorkspaceSubdir>& WorkspaceSubdir::schema() {
    static const RecordSchema<WorkspaceSubdir> s{
        field("name", &WorkspaceSubdir::name, Required),
        field("displayName", &WorkspaceSubdir::displayName, Required),
        field("description", &WorkspaceSubdir::description),
        field("readOnly", &WorkspaceSubdir::readOnly),
        field("autoCleanup", &WorkspaceSubdir::autoCleanup),
        field("maxAge", &WorkspaceSubdir::maxAge),
        field("maxSize", &WorkspaceSubdir::maxSize),
        field("iconName", &WorkspaceSubdir::iconName),
    };
    return s;
}

const RecordSchema<QuotaLimit>& QuotaLimit::schema() {
    static const RecordSchema<QuotaLimit> s{
        field("maxSize", &QuotaLimit::maxSize),
        field("maxFileCount", &QuotaLimit::maxFileCount),
        field("maxFileSize", &QuotaLimit::maxFileSize),
        field("warningThreshold", &QuotaLimit::warningThreshold),
    };
    return s;
}

const RecordSchema<TaskWorkspaceStatistics>& TaskWorkspaceStatistics::schema() {
    static const RecordSchema<TaskWorkspaceStatistics> s{
        field("fileCount", &TaskWorkspaceStatistics::fileCount),
        field("directoryCount", &TaskWorkspaceStatistics::directoryCount),
        field("totalSize", &TaskWorkspaceStatistics::totalSize),
        field("aiGeneratedCount", &TaskWorkspaceStatistics::aiGeneratedCount),
        custom<TaskWorkspaceStatistics>(
            "lastScanTime",
            [](const Json& value, TaskWorkspaceStatistics& s, const JsonPath& path) {
                s.lastScanTime = value.is_null() ? std::nullopt : std::optional(readDateTime(value, path));
            },
            [](const TaskWorkspaceStatistics& s) { return writeDateTime(s.lastScanTime); }),
    };
    return s;
}

const RecordSchema<Workspace>& Workspace::schema() {
    static const RecordSchema<Workspace> s{
        field("id", &Workspace::id, Required),
        field("name", &Workspace::name, Required),
        custom<Workspace>(
            "type",
            [](const Json& value, Workspace& w) {
                w.type = enumByName(value, kTypeNames, WorkspaceType::userDefined);
            },
            [](const Workspace& w) { return workspaceTypeName(w.type).toStdString(); }),
        field("physicalPath", &Workspace::physicalPath, Required),
        field("isExternal", &Workspace::isExternal),
        custom<Workspace>(
            "status",
            [](const Json& value, Workspace& w) {
                w.status = enumByName(value, kStatusNames, WorkspaceStatus::ready);
            },
            [](const Workspace& w) { return workspaceStatusName(w.status).toStdString(); }),
        custom<Workspace>(
            "createdAt",
            [](const Json& value, Workspace& w, const JsonPath& path) {
                w.createdAt = readDateTime(value, path);
            },
            [](const Workspace& w) { return writeDateTime(w.createdAt); }, Required),
        custom<Workspace>(
            "modifiedAt",
            [](const Json& value, Workspace& w, const JsonPath& path) {
                w.modifiedAt = readDateTime(value, path);
            },
            [](const Workspace& w) { return writeDateTime(w.modifiedAt); }, Required),
        custom<Workspace>(
            "lastAccessedAt",
            [](const Json& value, Workspace& w, const JsonPath& path) {
                w.lastAccessedAt = value.is_null() ? std::nullopt : std::optional(readDateTime(value, path));
            },
            [](const Workspace& w) { return writeDateTime(w.lastAccessedAt); }),
        custom<Workspace>(
            "metadata",
            [](const Json& value, Workspace& w, const JsonPath& path) {
                if (value.is_null()) {
                    return;
                }
                if (!value.is_object()) {
                    path.failType("an object", value);
                }
                w.metadata = value;
            },
            [](const Workspace& w) { return w.metadata; }),
        custom<Workspace>(
            "subdirectories",
            [](const Json& value, Workspace& w, const JsonPath& path) {
                if (value.is_null()) {
                    return;
                }
                if (!value.is_object()) {
                    path.failType("an object", value);
                }
                for (const auto& [name, subdir] : value.items()) {
                    const JsonPath subdirPath(path, name);
                    WorkspaceSubdir parsed;
                    WorkspaceSubdir::schema().read(subdir, parsed, subdirPath);
                    w.subdirectories.append({QString::fromStdString(name), std::move(parsed)});
                }
            },
            [](const Workspace& w) {
                Json object = Json::object();
                for (const auto& [name, subdir] : w.subdirectories) {
                    object[name.toStdString()] = framework::toJson(subdir);
                }
                return object;
            }),
        field("quota", &Workspace::quota),
        field("statistics", &Workspace::statistics),
        field("clientId", &Workspace::clientId),
        field("tags", &Workspace::tags),
    };
    return s;
}

Workspace Workspace::fromJson(const Json& json) {
    return framework::fromJson<Workspace>(json);
}

Json Workspace::toJson() const {
    return schema().write(*this);
}

QString Workspace::toString() const {
    return QStringLiteral("Workspace(id: ") + id + QStringLiteral(", name: ") + name +
           QStringLiteral(", type: WorkspaceType.") + workspaceTypeName(type) + QStringLiteral(", path: ") +
           physicalPath + u')';
}

WorkspaceException::WorkspaceException(const QString& message, std::optional<QString> workspaceId)
    : Error(message), workspaceId_(std::move(workspaceId)) {}

QString WorkspaceException::toString() const {
    QString text = QStringLiteral("WorkspaceException: ") + message();
    if (workspaceId_) {
        text += QStringLiteral(" (workspace: ") + *workspaceId_ + u')';
    }
    return text;
}

}  // namespace qd::tessary
