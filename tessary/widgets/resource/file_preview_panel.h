#pragma once

#include "tessary/widgets/resource/file_preview_state.h"

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

class QLayout;

namespace qd::tessary {

// The tabbed viewer and editor of workspace files: up to ten tabs (the least recently used closes
// first), Markdown rendered or edited, HTML as a page or as source, CSV as a table, pictures
// zoomable, any other text in monospace; unsaved edits are marked "已编辑".
class FilePreviewPanel : public QWidget {
    Q_OBJECT

public:
    FilePreviewPanel(const WorkspaceFile& initialFile, FilePreviewPanelState::Options options = {},
                     QWidget* parent = nullptr);

    FilePreviewPanelState& state() { return *state_; }
    // The host's newest file: opened (or its tab selected) when it differs from the previous one.
    void setInitialFile(const WorkspaceFile& file);

    // The pieces tests look at.
    QWidget* header() const { return header_; }
    QWidget* content() const { return content_; }
    QWidget* tabBar() const { return tabBar_; }

private:
    void rebuild();
    QWidget* buildHeader(const OpenFileTab& tab);
    QString contentKey() const;

    FilePreviewPanelState* state_;
    WorkspaceFile initialFile_;
    QVBoxLayout* layout_;
    QWidget* tabBar_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* content_ = nullptr;
    QString shownKey_;
};

// Builders both previews use for their action rows.
namespace file_preview {
// An icon-only mode button, highlighted in the primary colour when `current`.
QWidget* modeButton(const QString& icon, const QString& tooltip, bool current, std::function<void()> onPress);
// The mode buttons of Markdown and HTML files, and for HTML "在浏览器中打开" and (in the preview) the
// refresh button with `refreshTooltip`.
void addModeActions(QHBoxLayout* row, FilePreviewPanelState* state, const OpenFileTab& tab, QWidget* page,
                    const QString& refreshTooltip);
// "已编辑": the small badge after an edited file's name.
QWidget* editedBadge();
// The file's name (with the badge when edited) over its info line, names `nameSize` px.
QLayout* titleBlock(const OpenFileTab& tab, int nameSize, const QString& separator);
// Everything that makes the content view differ; the view is rebuilt only when this changes (an
// editor is not rebuilt under the user's typing).
QString contentKeyOf(const OpenFileTab& tab);
}  // namespace file_preview

}  // namespace qd::tessary
