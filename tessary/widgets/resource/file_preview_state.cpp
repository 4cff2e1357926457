#include "tessary/widgets/resource/file_preview_state.h"

#include "framework/core/application.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/uncaught_error.h"
#include "framework/storage/atomic_file.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "plat/services/url_launcher.h"
#include "tessary/core/logging.h"
#include "tessary/widgets/chat_view_services.h"
#include "tessary/widgets/resource/file_content_loader.h"
#include "tessary/widgets/resource/models/text_controllers.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace qd::tessary {

namespace {

QString errorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const framework::Error*>(&error)) {
        return own->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

FilePreviewPanelState::FilePreviewPanelState(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    if (!options_.access) {
        options_.access = chatViewServices().localAccess;
    }
    if (options_.clock == nullptr) {
        options_.clock = &framework::Clock::system();
    }
    options_.maxTabs = qMax(1, options_.maxTabs);
}

FilePreviewPanelState::~FilePreviewPanelState() {
    for (OpenFileTab& tab : openTabs_) {
        tab.dispose();
    }
    openTabs_.clear();
}

const OpenFileTab* FilePreviewPanelState::selectedTab() const {
    return selectedPath_ ? tab(*selectedPath_) : nullptr;
}

const OpenFileTab* FilePreviewPanelState::tab(const QString& path) const {
    const int index = indexOf(path);
    return index < 0 ? nullptr : &openTabs_[index];
}

int FilePreviewPanelState::indexOf(const QString& path) const {
    for (int i = 0; i < openTabs_.size(); ++i) {
        if (openTabs_[i].file.path == path) {
            return i;
        }
    }
    return -1;
}

void FilePreviewPanelState::put(const OpenFileTab& tab) {
    const int index = indexOf(tab.file.path);
    if (index >= 0) {
        openTabs_[index] = tab;
    }
}

std::optional<QString> FilePreviewPanelState::resolve(const QString& path) const {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || !options_.access || !options_.access(canonical)) {
        return std::nullopt;
    }
    return canonical;
}

bool FilePreviewPanelState::changedOnDisk(const OpenFileTab& tab) const {
    if (tab.isLoading || tab.hasEdited || !tab.content || !tab.loadedModifiedAt) {
        return false;
    }
    const QFileInfo info(tab.file.path);
    return info.exists() && (info.lastModified() != *tab.loadedModifiedAt || info.size() != tab.loadedSize);
}

void FilePreviewPanelState::openFile(const WorkspaceFile& file) {
    const int index = indexOf(file.path);
    if (index >= 0) {
        selectedPath_ = file.path;
        openTabs_[index].touch(*options_.clock);
        // An agent may have rewritten the file since it was read; a tab without edits shows the
        // file as it is now.
        if (changedOnDisk(openTabs_[index])) {
            framework::detachTask(loadFileContent(file.path), QStringLiteral("reading a changed file"));
        }
        emit changed();
        return;
    }
    if (openTabs_.size() >= options_.maxTabs) {
        closeOldestTab();
    }
    openTabs_.append(OpenFileTab(file, *options_.clock));
    selectedPath_ = file.path;
    emit changed();
    framework::detachTask(loadFileContent(file.path), QStringLiteral("reading a file of the preview"));
}

void FilePreviewPanelState::selectTab(const QString& path) {
    const int index = indexOf(path);
    if (index < 0) {
        return;
    }
    selectedPath_ = path;
    openTabs_[index].touch(*options_.clock);
    emit changed();
}

void FilePreviewPanelState::closeTab(const QString& path) {
    const int index = indexOf(path);
    if (index < 0) {
        return;
    }
    openTabs_[index].dispose();
    openTabs_.removeAt(index);
    generations_.remove(path);
    if (selectedPath_ == path) {
        if (openTabs_.isEmpty()) {
            selectedPath_.reset();
        } else {
            const int next = qMin(index, int(openTabs_.size()) - 1);
            selectedPath_ = openTabs_[next].file.path;
            openTabs_[next].touch(*options_.clock);
        }
    }
    emit changed();
    if (openTabs_.isEmpty() && options_.onAllTabsClosed) {
        options_.onAllTabsClosed();
    }
}

void FilePreviewPanelState::closeOldestTab() {
    if (openTabs_.isEmpty()) {
        return;
    }
    int oldest = 0;
    for (int i = 1; i < openTabs_.size(); ++i) {
        // Strictly earlier: on equal times the tab earlier in the list goes.
        if (openTabs_[i].lastAccessedAt < openTabs_[oldest].lastAccessedAt) {
            oldest = i;
        }
    }
    closeTab(openTabs_[oldest].file.path);
}

void FilePreviewPanelState::closeAllTabs() {
    for (OpenFileTab& tab : openTabs_) {
        tab.dispose();
    }
    openTabs_.clear();
    generations_.clear();
    selectedPath_.reset();
    emit changed();
    if (options_.onCloseAll) {
        options_.onCloseAll();
    }
    if (options_.onAllTabsClosed) {
        options_.onAllTabsClosed();
    }
}

void FilePreviewPanelState::onCodeChanged(const QString& path) {
    const int index = indexOf(path);
    if (index < 0) {
        return;
    }
    const OpenFileTab& tab = openTabs_[index];
    if (tab.hasEdited || !tab.codeController || tab.codeController->text() == tab.content.value_or(QString())) {
        return;
    }
    openTabs_[index] = tab.copyWith({.hasEdited = true});
    emit changed();
}

void FilePreviewPanelState::onMdChanged(const QString& path) {
    const int index = indexOf(path);
    if (index < 0) {
        return;
    }
    const OpenFileTab& tab = openTabs_[index];
    if (tab.hasEdited || !tab.mdEditController ||
        tab.mdEditController->text() == tab.content.value_or(QString())) {
        return;
    }
    openTabs_[index] = tab.copyWith({.hasEdited = true});
    emit changed();
}

std::shared_ptr<TextController> FilePreviewPanelState::createCodeController(const QString& path,
                                                                           const QString& key) {
    const OpenFileTab* owner = tab(path);
    auto controller = std::make_shared<TextController>(owner ? owner->content.value_or(QString()) : QString(), key);
    connect(controller.get(), &TextController::textChanged, this, [this, path] { onCodeChanged(path); });
    return controller;
}

std::shared_ptr<TextController> FilePreviewPanelState::createMdController(const QString& path, const QString& text) {
    auto controller = std::make_shared<TextController>(text);
    connect(controller.get(), &TextController::textChanged, this, [this, path] { onMdChanged(path); });
    return controller;
}

OpenFileTab FilePreviewPanelState::initControllersForTab(const OpenFileTab& tab) {
    if (!tab.content || tab.readOnly) {
        return tab;
    }
    OpenFileTab out = tab;
    if (tab.isHtmlFile()) {
        out.webViewController = std::make_shared<PageController>(*tab.content);
        out.codeController = std::make_shared<TextController>(*tab.content, QStringLiteral("html"));
    } else if (tab.file.isCode()) {
        out.codeController = std::make_shared<TextController>(*tab.content, tab.extension().value_or(QString()));
    }
    if (out.codeController) {
        const QString path = tab.file.path;
        connect(out.codeController.get(), &TextController::textChanged, this, [this, path] { onCodeChanged(path); });
    }
    return out;
}

void FilePreviewPanelState::loadFinished() {
    if (--pendingLoads_ == 0) {
        emit loadsSettled();
    }
}

QCoro::Task<> FilePreviewPanelState::loadFileContent(QString path) {
    int index = indexOf(path);
    if (index < 0) {
        co_return;
    }
    const int generation = ++generations_[path];
    {
        OpenFileTab& tab = openTabs_[index];
        if (tab.codeController) {
            tab.codeController->dispose();
        }
        if (tab.mdEditController) {
            tab.mdEditController->dispose();
        }
        OpenFileTab loading = tab.copyWith({.isLoading = true, .clearContent = true, .clearError = true});
        loading.codeController.reset();
        loading.webViewController.reset();
        loading.mdEditController.reset();
        loading.csv.reset();
        loading.notice.reset();
        loading.readOnly = false;
        loading.hasEdited = false;
        openTabs_[index] = loading;
    }
    emit changed();
    const OpenFileTab& tab = openTabs_[index];
    if (tab.file.isImage()) {
        openTabs_[index] = tab.copyWith({.isLoading = false});
        emit changed();
        co_return;
    }
    const QString failurePrefix =
        options_.singlePage ? QStringLiteral("加载失败: ") : QStringLiteral("加载文件失败: ");
    if (!QFileInfo::exists(path)) {
        openTabs_[index] = tab.copyWith({.isLoading = false, .errorMessage = QStringLiteral("文件不存在: ") + path});
        emit changed();
        co_return;
    }
    const std::optional<QString> resolved = resolve(path);
    if (!resolved) {
        openTabs_[index] =
            tab.copyWith({.isLoading = false, .errorMessage = failurePrefix + QStringLiteral("此文件不在可访问的文件夹内")});
        emit changed();
        co_return;
    }
    const bool asCsv = tab.isCsvFile() && !options_.singlePage;
    ++pendingLoads_;
    QPointer<FilePreviewPanelState> self(this);
    file_content_loader::Loaded loaded;
    std::optional<QString> failure;
    try {
        loaded = co_await file_content_loader::readInWorker(*resolved, asCsv);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self) {
        co_return;
    }
    index = indexOf(path);
    if (index < 0 || generations_.value(path) != generation) {
        loadFinished();
        co_return;
    }
    if (!failure && loaded.missing) {
        openTabs_[index] =
            openTabs_[index].copyWith({.isLoading = false, .errorMessage = QStringLiteral("文件不存在: ") + path});
    } else if (failure || loaded.error) {
        const QString reason = failure.value_or(loaded.error.value_or(QString()));
        qCWarning(lcTessary).noquote() << QStringLiteral("加载文件内容失败: ") + reason;
        openTabs_[index] = openTabs_[index].copyWith({.isLoading = false, .errorMessage = failurePrefix + reason});
    } else {
        OpenFileTab done = openTabs_[index].copyWith({.isLoading = false});
        done.content = loaded.content;
        done.loadedModifiedAt = loaded.modifiedAt;
        done.loadedSize = loaded.size;
        done.csv = loaded.csv;
        done.notice = loaded.notice;
        if (done.content && done.content->size() > file_content_loader::kMaxShownChars) {
            done.readOnly = true;
            done.notice = QStringLiteral("文件较长，只显示前 %1 个字符，不能编辑；复制可取得全文")
                              .arg(file_content_loader::kMaxShownChars);
        }
        openTabs_[index] = initControllersForTab(done);
        if (done.csv && !done.csv->totalRows) {
            framework::detachTask(countCsvRows(path, *resolved, loaded.ending), QStringLiteral("counting CSV rows"));
        }
    }
    emit changed();
    loadFinished();
}

QCoro::Task<> FilePreviewPanelState::countCsvRows(QString path, QString resolved, CsvLineEnding guessed) {
    const int generation = generations_.value(path);
    ++pendingLoads_;
    QPointer<FilePreviewPanelState> self(this);
    std::optional<file_content_loader::CsvCount> count = co_await file_content_loader::countCsvRowsInWorker(resolved);
    if (!self) {
        co_return;
    }
    const int index = indexOf(path);
    if (index >= 0 && generations_.value(path) == generation && openTabs_[index].csv) {
        OpenFileTab counted = openTabs_[index];
        if (!count) {
            counted.notice = QStringLiteral("无法统计行数");
        } else {
            if (count->ending != guessed) {
                // The head had no "\r\n" although the file has one: its rows were cut wrongly.
                if (std::optional<CsvPreviewData> head = file_content_loader::csvHead(resolved, count->ending)) {
                    counted.csv = *head;
                }
            }
            counted.csv->totalRows = count->rows;
        }
        openTabs_[index] = counted;
        emit changed();
    }
    loadFinished();
}

void FilePreviewPanelState::toggleHtmlViewMode(const QString& path) {
    const int index = indexOf(path);
    if (index < 0) {
        return;
    }
    OpenFileTab tab = openTabs_[index];
    if (tab.htmlViewMode == HtmlViewMode::code) {
        tab.htmlViewMode = HtmlViewMode::preview;
        if (tab.webViewController && tab.codeController) {
            tab.webViewController->loadHtml(tab.codeController->text());
        }
    } else {
        tab.htmlViewMode = HtmlViewMode::code;
        if (!tab.codeController && tab.content && !tab.readOnly) {
            tab.codeController = createCodeController(path, QStringLiteral("html"));
        }
    }
    openTabs_[index] = tab;
    emit changed();
}

void FilePreviewPanelState::toggleMdViewMode(const QString& path) {
    const int index = indexOf(path);
    if (index < 0) {
        return;
    }
    OpenFileTab tab = openTabs_[index];
    if (tab.mdViewMode == MdViewMode::preview) {
        tab.mdViewMode = MdViewMode::edit;
        if (!tab.mdEditController && tab.content && !tab.readOnly) {
            tab.mdEditController = createMdController(path, *tab.content);
        }
    } else {
        tab.mdViewMode = MdViewMode::preview;
        if (tab.mdEditController) {
            tab.content = tab.mdEditController->text();
        }
    }
    openTabs_[index] = tab;
    emit changed();
}

bool FilePreviewPanelState::canSave(const OpenFileTab& tab) const {
    if (!tab.hasEdited) {
        return false;
    }
    if (tab.isMarkdownFile()) {
        return tab.mdEditController != nullptr;
    }
    if (options_.singlePage) {
        return tab.isHtmlFile() && tab.codeController != nullptr;
    }
    return options_.onSave && tab.codeController != nullptr;
}

QCoro::Task<> FilePreviewPanelState::saveContent(QString path) {
    const OpenFileTab* found = tab(path);
    if (found == nullptr || !canSave(*found)) {
        co_return;
    }
    const bool markdown = found->isMarkdownFile();
    const bool toFile = markdown || options_.singlePage;
    const QString text = markdown ? found->mdEditController->text() : found->codeController->text();
    const std::shared_ptr<PageController> page = found->webViewController;
    QPointer<FilePreviewPanelState> self(this);
    try {
        if (toFile) {
            // Only over a file that still resolves into a permitted folder (links followed).
            const std::optional<QString> resolved = resolve(path);
            if (!resolved) {
                throw framework::Error(QStringLiteral("此文件不在可访问的文件夹内"));
            }
            framework::writeFileAtomically(*resolved, text.toUtf8());
        }
        if (options_.onSave && !options_.singlePage) {
            co_await options_.onSave(path, text);
        }
    } catch (const std::exception& error) {
        const QString reason = errorText(error);
        qCWarning(lcTessary).noquote() << (markdown ? QStringLiteral("保存 MD 文件失败: ") : QStringLiteral("保存文件失败: ")) + reason;
        if (self) {
            framework::Application::toast(QStringLiteral("保存失败: ") + reason);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    const int index = indexOf(path);
    if (index < 0) {
        co_return;
    }
    if (!markdown && page) {
        page->loadHtml(text);
    }
    OpenFileTab saved = openTabs_[index].copyWith({.content = text, .hasEdited = false});
    const QFileInfo info(path);
    if (toFile && info.exists()) {
        saved.loadedModifiedAt = info.lastModified();
        saved.loadedSize = info.size();
    }
    openTabs_[index] = saved;
    emit changed();
    framework::Application::toast(QStringLiteral("已保存"));
}

std::optional<QString> FilePreviewPanelState::copyText(const OpenFileTab& tab) const {
    if (tab.codeController) {
        return tab.codeController->text();
    }
    if (tab.mdEditController && tab.hasEdited) {
        return tab.mdEditController->text();
    }
    return tab.content;
}

void FilePreviewPanelState::copyContent(const QString& path) {
    const OpenFileTab* found = tab(path);
    if (found == nullptr) {
        return;
    }
    if (const std::optional<QString> text = copyText(*found)) {
        QGuiApplication::clipboard()->setText(*text);
        framework::Application::toast(QStringLiteral("已复制到剪贴板"));
    }
}

void FilePreviewPanelState::refreshHtmlPreview(const QString& path) {
    const OpenFileTab* found = tab(path);
    if (found == nullptr || !found->webViewController) {
        return;
    }
    if (found->codeController) {
        found->webViewController->loadHtml(found->codeController->text());
    } else {
        found->webViewController->reload();
    }
}

QCoro::Task<> FilePreviewPanelState::openInBrowser(QString path, QPointer<QWidget> context) {
    QPointer<FilePreviewPanelState> self(this);
    const QUrl url = QUrl::fromLocalFile(path);
    plat::UrlLauncher* launcher = chatViewServices().urlLauncher;
    if (launcher == nullptr || !launcher->canLaunch(url) || !resolve(path)) {
        framework::Application::toast(QStringLiteral("无法在浏览器中打开"));
        co_return;
    }
    if (context) {
        framework::ConfirmOptions ask;
        ask.confirmButtonText = QStringLiteral("打开");
        const std::optional<bool> confirmed = co_await framework::showConfirm(
            context, QStringLiteral("在浏览器中打开 %1？页面中的脚本会在浏览器中运行。").arg(QFileInfo(path).fileName()), ask);
        if (!self || confirmed != true) {
            co_return;
        }
    }
    try {
        const bool opened = co_await launcher->launch(url);
        if (!opened && self) {
            framework::Application::toast(QStringLiteral("无法在浏览器中打开"));
        }
    } catch (const std::exception& error) {
        const QString reason = errorText(error);
        qCWarning(lcTessary).noquote() << QStringLiteral("在浏览器中打开失败: ") + reason;
        if (self) {
            framework::Application::toast(QStringLiteral("打开失败: ") + reason);
        }
    }
}

}  // namespace qd::tessary
