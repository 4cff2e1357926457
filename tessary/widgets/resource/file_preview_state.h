#pragma once

#include "tessary/widgets/parts/attachment_view_model.h"
#include "tessary/widgets/resource/models/open_file_tab.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

// The tabs of the file previews and every operation on them, without a view: which files are open,
// which one is shown, loading, edit tracking, saving, copying, opening in the browser. The panel
// (up to ten tabs) and the single-file page (one) draw it and rebuild on `changed`. UI thread only.
//
// Files open and save only where `access` permits (the workspace, the account data and the
// registered folders; links resolved), and are read off the UI thread with a size cap.
class FilePreviewPanelState : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Told of every save with the path and the text, and awaited: the save counts as done only
        // when it ends; a failure keeps the tab edited. The only way an HTML save of the panel
        // reaches storage.
        std::function<QCoro::Task<>(QString path, QString text)> onSave;
        // After all tabs were closed together.
        std::function<void()> onCloseAll;
        // When no tab remains after a close (one or all).
        std::function<void()> onAllTabsClosed;
        int maxTabs = 10;
        // Which resolved paths may be read and written; the chat views' rule when empty.
        LocalPathAccess access;
        // Timestamps of tab access; the system clock when null.
        const framework::Clock* clock = nullptr;
        // The single-file page: its read failures say "加载失败: " and HTML edits are saved to the
        // file like Markdown.
        bool singlePage = false;
    };

    explicit FilePreviewPanelState(Options options, QObject* parent = nullptr);
    ~FilePreviewPanelState() override;

    const QList<OpenFileTab>& openTabs() const { return openTabs_; }
    const std::optional<QString>& selectedPath() const { return selectedPath_; }
    // The first open tab whose path is the selected path, or null.
    const OpenFileTab* selectedTab() const;
    const OpenFileTab* tab(const QString& path) const;
    const Options& options() const { return options_; }

    // Selects an open tab of the file's path (reading it again when it is unedited and the file
    // changed on disk), or closes the least recently used tab when full and opens a new one.
    void openFile(const WorkspaceFile& file);
    void selectTab(const QString& path);
    void closeTab(const QString& path);
    void closeOldestTab();
    void closeAllTabs();
    void onCodeChanged(const QString& path);
    void onMdChanged(const QString& path);
    void toggleHtmlViewMode(const QString& path);
    void toggleMdViewMode(const QString& path);
    QCoro::Task<> saveContent(QString path);
    void copyContent(const QString& path);
    void refreshHtmlPreview(const QString& path);
    // Asks first (the page's scripts run in the browser), then hands the file to the system.
    QCoro::Task<> openInBrowser(QString path, QPointer<QWidget> context);

    // Whether the save action applies to the tab now.
    bool canSave(const OpenFileTab& tab) const;
    // The text a copy takes: the code editor's, else the content.
    std::optional<QString> copyText(const OpenFileTab& tab) const;
    // Loads and row counts under way (tests and benchmarks wait for 0).
    int pendingLoads() const { return pendingLoads_; }

signals:
    void changed();
    void loadsSettled();

private:
    int indexOf(const QString& path) const;
    void put(const OpenFileTab& tab);
    QCoro::Task<> loadFileContent(QString path);
    QCoro::Task<> countCsvRows(QString path, QString resolved, CsvLineEnding guessed);
    OpenFileTab initControllersForTab(const OpenFileTab& tab);
    std::shared_ptr<TextController> createCodeController(const QString& path, const QString& key);
    std::shared_ptr<TextController> createMdController(const QString& path, const QString& text);
    bool changedOnDisk(const OpenFileTab& tab) const;
    std::optional<QString> resolve(const QString& path) const;
    void loadFinished();

    Options options_;
    QList<OpenFileTab> openTabs_;
    std::optional<QString> selectedPath_;
    int pendingLoads_ = 0;
    // Each load carries the generation of its tab; a result for a closed or reloaded tab is dropped.
    QHash<QString, int> generations_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qd::tessary
