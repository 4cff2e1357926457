#include "tessary/stores/workspace_store.h"

#include "framework/core/errors.h"
#include "framework/core/worker.h"
#include "tessary/core/logging.h"
#include "tessary/core/path/path_resolver.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/workspace/workspace_tree_scanner.h"

#include <QFileInfo>

namespace qd::tessary {

namespace {

QString errorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const framework::Error*>(&error)) {
        return own->message();
    }
    return QString::fromUtf8(error.what());
}

// Depth first: the first record on the way whose own list is not empty.
template <class T>
QList<T> findInTree(const WorkspaceDirectory& record, const QString& wanted,
                    QList<T> (*pick)(const WorkspaceDirectory&)) {
    if (record.path == wanted) {
        return pick(record);
    }
    for (const WorkspaceDirectory& sub : record.subdirectories) {
        QList<T> found = findInTree(sub, wanted, pick);
        if (!found.isEmpty()) {
            return found;
        }
    }
    return {};
}

QCoro::Task<WorkspaceDirectory> scanInWorker(QString path) {
    return framework::runInWorker<WorkspaceDirectory>([path] { return WorkspaceTreeScanner().scan(path); });
}

}  // namespace

QString FileTreeStatistics::toString() const {
    return QStringLiteral(
               "WorkspaceStatistics(totalFiles: %1, totalDirectories: %2, totalSize: %3, aiGeneratedFiles: "
               "%4)")
        .arg(totalFiles)
        .arg(totalDirectories)
        .arg(totalSize)
        .arg(aiGeneratedFiles);
}

framework::Json FileTreeStatistics::toJson() const {
    return framework::Json{{"totalFiles", totalFiles},
                           {"totalDirectories", totalDirectories},
                           {"totalSize", totalSize},
                           {"aiGeneratedFiles", aiGeneratedFiles}};
}

WorkspaceStore::WorkspaceStore(PathResolver* resolver, QObject* parent)
    : QObject(parent), resolver_(resolver) {}

WorkspaceStore::~WorkspaceStore() = default;

PathResolver& WorkspaceStore::resolver() const {
    return resolver_ ? *resolver_ : PathResolver::instance();
}

QString WorkspaceStore::expandHome(const QString& path) {
    if (path.startsWith(QStringLiteral("~/")) || path.startsWith(QStringLiteral("~\\"))) {
        return UnifiedPathService::instance().homeDirectory().value_or(QString()) + path.mid(1);
    }
    return path;
}

QList<WorkspaceFile> WorkspaceStore::filesInCurrentDirectory() const {
    const Tree& tree = directoryTree_.get();
    const std::optional<QString>& current = currentDirectory_.get();
    if (!tree || !current) {
        return {};
    }
    return findInTree<WorkspaceFile>(*tree, *current, [](const WorkspaceDirectory& d) { return d.files; });
}

QList<WorkspaceDirectory> WorkspaceStore::subdirectoriesInCurrentDirectory() const {
    const Tree& tree = directoryTree_.get();
    const std::optional<QString>& current = currentDirectory_.get();
    if (!tree || !current) {
        return {};
    }
    return findInTree<WorkspaceDirectory>(*tree, *current,
                                          [](const WorkspaceDirectory& d) { return d.subdirectories; });
}

qint64 WorkspaceStore::totalOutputFileSize() const {
    qint64 total = 0;
    for (const WorkspaceFile& file : outputFiles_.get()) {
        total += file.size.value_or(0);
    }
    return total;
}

QString WorkspaceStore::totalOutputFileSizeDisplay() const {
    return WorkspaceFile::formatSize(totalOutputFileSize());
}

FileTreeStatistics WorkspaceStore::statistics() const {
    FileTreeStatistics stats;
    stats.totalFiles = outputFiles_.get().size();
    stats.totalSize = totalOutputFileSize();
    for (const WorkspaceFile& file : outputFiles_.get()) {
        stats.aiGeneratedFiles += file.isAIGenerated ? 1 : 0;
    }
    // The only count the tree offers for the folder figure is its recursive file count.
    stats.totalDirectories = directoryTree_.get() ? directoryTree_.get()->totalFileCount() : 0;
    return stats;
}

QCoro::Task<> WorkspaceStore::setRootDirectory(QString path) {
    const std::weak_ptr<int> alive = lifetime_;
    isLoading_.set(true);
    errorMessage_.set(std::nullopt);
    try {
        const QString expanded = expandHome(path);
        rootDirectory_.set(expanded);
        try {
            resolver().setWorkspaceRoot(expanded);
            resolver().setCurrentDirectory(expanded);
            qCInfo(lcTessary).noquote() << "PathResolver updated with workspace: " + expanded;
        } catch (const std::exception& error) {
            qCWarning(lcTessary).noquote() << "Failed to update PathResolver: " + errorText(error);
        }
        co_await scanDirectory(expanded);
    } catch (const std::exception& error) {
        if (!alive.expired()) {
            errorMessage_.set(QStringLiteral("设置根目录失败: ") + errorText(error));
            isLoading_.set(false);
        }
        throw;
    }
    if (!alive.expired()) {
        isLoading_.set(false);
    }
}

QCoro::Task<> WorkspaceStore::setCurrentDirectory(QString path) {
    const QString expanded = expandHome(path);
    currentDirectory_.set(expanded);
    try {
        resolver().setCurrentDirectory(expanded);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Failed to update PathResolver current directory: " + errorText(error);
    }
    co_return;
}

QCoro::Task<> WorkspaceStore::scanDirectory(QString path) {
    const std::weak_ptr<int> alive = lifetime_;
    isLoading_.set(true);
    const QString expanded = expandHome(path);
    qCDebug(lcTessary).noquote() << "🔍 Scanning directory: " + expanded + " (original: " + path + ")";
    if (!QFileInfo(expanded).isDir()) {
        errorMessage_.set(QStringLiteral("目录不存在: ") + path);
        directoryTree_.set(nullptr);
        isLoading_.set(false);
        co_return;
    }
    std::optional<WorkspaceDirectory> scanned;
    QString failure;
    try {
        scanned = co_await scanInWorker(expanded);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (alive.expired()) {
        co_return;
    }
    if (scanned) {
        const qsizetype count = scanned->totalFileCount();
        directoryTree_.set(std::make_shared<const WorkspaceDirectory>(std::move(*scanned)));
        errorMessage_.set(std::nullopt);
        qCInfo(lcTessary).noquote() << "✅ Directory scanned: " + path;
        qCInfo(lcTessary).noquote() << QStringLiteral("   Found %1 files").arg(count);
    } else {
        errorMessage_.set(QStringLiteral("扫描目录失败: ") + failure);
        qCCritical(lcTessary).noquote() << "❌ Failed to scan directory: " + path + " " + failure;
    }
    isLoading_.set(false);
}

QCoro::Task<> WorkspaceStore::refresh() {
    if (const std::optional<QString> current = currentDirectory_.get()) {
        co_await scanDirectory(*current);
    }
}

}  // namespace qd::tessary
