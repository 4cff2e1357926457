#pragma once

#include "tessary/core/task/models/workspace_file.h"
#include "tessary/widgets/resource/csv_preview_data.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class PageController;
class TextController;

// How an HTML file shows: the rendered page or its editable source.
enum class HtmlViewMode { preview, code };
// How a Markdown file shows: rendered or as editable text.
enum class MdViewMode { preview, edit };

// One open file of the file previews. A value: a change is a copy (`copyWith`) put in the tab's
// place; only `touch` changes a tab in place. Copies share the controllers, and whoever removes a
// tab disposes it once.
struct OpenFileTab {
    WorkspaceFile file;
    // The loaded or last saved text (or the Markdown editor's text after switching back to the
    // preview); none for pictures and failed loads.
    std::optional<QString> content;
    bool isLoading = false;
    std::optional<QString> errorMessage;
    HtmlViewMode htmlViewMode = HtmlViewMode::preview;
    std::shared_ptr<TextController> codeController;
    std::shared_ptr<PageController> webViewController;
    bool hasEdited = false;
    MdViewMode mdViewMode = MdViewMode::preview;
    std::shared_ptr<TextController> mdEditController;
    QDateTime lastAccessedAt;

    // What the loader learnt besides the text: the file's state when read (an unedited tab whose
    // file changed since is read again when reopened), a notice when only part of it is shown, and
    // the table of a CSV file with its row count (none while counting).
    std::optional<QDateTime> loadedModifiedAt;
    std::optional<qint64> loadedSize;
    std::optional<QString> notice;
    std::optional<CsvPreviewData> csv;
    // The text is shown but cannot be edited (it was too long to show whole).
    bool readOnly = false;

    OpenFileTab(WorkspaceFile file, const framework::Clock& clock);

    struct Changes {
        std::optional<QString> content = std::nullopt;
        std::optional<bool> isLoading = std::nullopt;
        std::optional<QString> errorMessage = std::nullopt;
        std::optional<HtmlViewMode> htmlViewMode = std::nullopt;
        std::optional<std::shared_ptr<TextController>> codeController = std::nullopt;
        std::optional<std::shared_ptr<PageController>> webViewController = std::nullopt;
        std::optional<bool> hasEdited = std::nullopt;
        std::optional<MdViewMode> mdViewMode = std::nullopt;
        std::optional<std::shared_ptr<TextController>> mdEditController = std::nullopt;
        bool clearContent = false;
        bool clearError = false;
    };
    // Given fields replaced, all others (the file and lastAccessedAt among them) kept; clearContent
    // and clearError empty their field whatever value is given for it.
    OpenFileTab copyWith(const Changes& changes) const;
    void touch(const framework::Clock& clock);
    // Disposes the code and Markdown controllers and drops all three.
    void dispose();

    const QString& name() const { return file.name; }
    // Lower-cased text after the last ".", none without one.
    std::optional<QString> extension() const { return file.extension(); }
    bool isHtmlFile() const;
    bool isMarkdownFile() const;
    bool isCsvFile() const;
};

}  // namespace qd::tessary
