#pragma once

#include "tessary/widgets/resource/file_preview_state.h"

#include <QWidget>

class QVBoxLayout;

namespace qd::tessary {

// One file as a full page with an app bar: what a chat file card opens. The same views, modes, edit
// marks, copying and opening in the browser as the panel, without tabs; Markdown and HTML edits are
// saved to the file.
class FilePreviewSingle : public QWidget {
    Q_OBJECT

public:
    explicit FilePreviewSingle(const WorkspaceFile& file, FilePreviewPanelState::Options options = {},
                               QWidget* parent = nullptr);

    // Opens the page over the window of `context` (closed by its back button or Escape).
    static FilePreviewSingle* show(QWidget* context, const WorkspaceFile& file);

    FilePreviewPanelState& state() { return *state_; }
    const OpenFileTab& tab() const { return state_->openTabs().front(); }
    QWidget* appBar() const { return appBar_; }
    QWidget* content() const { return content_; }

signals:
    void backRequested();

private:
    void rebuild();
    QWidget* buildAppBar(const OpenFileTab& tab);

    FilePreviewPanelState* state_;
    QVBoxLayout* layout_;
    QWidget* appBar_ = nullptr;
    QWidget* content_ = nullptr;
    QString shownKey_;
};

// Makes the chat's file cards open FilePreviewSingle.
void installFilePreview();

}  // namespace qd::tessary
