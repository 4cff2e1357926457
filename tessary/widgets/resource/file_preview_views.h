#pragma once

#include "tessary/core/task/models/workspace_file.h"

#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include <functional>
#include <memory>

class QGraphicsView;

namespace qd::tessary {

class FilePreviewPanelState;
class PageController;
class TextController;
struct OpenFileTab;

// The pieces both file previews draw: icons, labels, the info line and the content views.
namespace file_preview {

// "数据文件", "报告文件", …
QString typeLabel(WorkspaceFileType type);
// Material icon of a file name by the text after its last "." (the whole name without one);
// `withCsv` false shows CSV files with the plain file icon.
QString iconFor(const QString& fileName, bool withCsv);
// The mode (Markdown and HTML only), the type label and the size, joined by `separator`.
QString infoLine(const OpenFileTab& tab, const QString& separator);
// The highlighting a language key asks for: "html", "javascript", "typescript", "python", "yaml",
// "json", "css", or "" for none.
QString highlightingFor(const QString& key);

enum class Flavour { panel, singlePage };
// The view of the tab's content as the state has it now.
QWidget* contentView(FilePreviewPanelState& state, const OpenFileTab& tab, Flavour flavour);

}  // namespace file_preview

// The HTML preview: the page's markup drawn as rich text. No scripts run and nothing is fetched
// (no images, styles or frames from anywhere); links do not navigate.
class HtmlPageView : public QTextBrowser {
    Q_OBJECT

public:
    explicit HtmlPageView(std::shared_ptr<PageController> page, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    std::shared_ptr<PageController> page_;
};

// What the code editor module builds an editor from: the text, its language key, whether tokens
// take the theme's colours (else the lexer's own), and where each edit reports the whole text.
struct CodeEditorSetup {
    QString text;
    QString languageKey;
    bool themed = true;
    std::function<void(const QString&)> textChanged;
};

// QScintilla is loaded with the first code view, from the module beside the application library:
// "qd_code_editor" in "libqd_code_editor.so".
using CodeEditorFactory = QWidget* (*)(const CodeEditorSetup& setup, QWidget* parent);
inline constexpr const char* kCodeEditorModule = "libqd_code_editor.so";
inline constexpr const char* kCodeEditorEntry = "qd_code_editor";

// A code editor with syntax highlighting in the theme's token colours, kept in step with a
// text controller; a plain text field when the editor module cannot be loaded.
class CodeEditorView : public QWidget {
    Q_OBJECT

public:
    // `themed` false keeps the lexer's own colours for tokens.
    CodeEditorView(std::shared_ptr<TextController> controller, bool themed, QWidget* parent = nullptr);
    QWidget* editor() const { return editor_; }

private:
    std::shared_ptr<TextController> controller_;
    QWidget* editor_ = nullptr;
};

// A picture scaled to fit, zoomable between 0.5× and 4× with the wheel.
class ZoomableImageView : public QWidget {
    Q_OBJECT

public:
    ZoomableImageView(const QImage& image, QWidget* parent = nullptr);
    qreal zoom() const { return zoom_; }
    void zoomBy(qreal factor);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QGraphicsView* view_;
    qreal zoom_ = 1.0;
};

}  // namespace qd::tessary
