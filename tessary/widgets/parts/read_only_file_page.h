#pragma once

#include <QWidget>

class QGraphicsScene;
class QGraphicsView;
class QPlainTextEdit;

namespace qd::tessary {

struct WorkspaceFile;

// A full-window page showing a workspace file's text, read-only: what a file card opens until the
// file preview takes over. Texts over 2 MiB, and files that are not UTF-8 text, show a notice.
class ReadOnlyFilePage : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;

    explicit ReadOnlyFilePage(const WorkspaceFile& file, QWidget* parent = nullptr);

    // Opens the page over the window of `context` (closed by its back button or Escape).
    static ReadOnlyFilePage* show(QWidget* context, const WorkspaceFile& file);

    QString shownText() const;

signals:
    void backRequested();

private:
    QPlainTextEdit* body_;
};

// A full-window page showing one picture on black, panned by dragging and zoomed by the wheel.
// A picture that cannot be loaded shows a white broken-image icon.
class ImageViewerPage : public QWidget {
    Q_OBJECT

public:
    // `source` is a local file path, or an http(s) address when `remote`.
    ImageViewerPage(const QString& source, bool remote, QWidget* parent = nullptr);

    static ImageViewerPage* show(QWidget* context, const QString& source, bool remote);

    bool hasPicture() const;
    bool failed() const { return failed_; }
    qreal zoom() const;
    // Zooms by `factor` around the view's centre (the wheel does this around the pointer).
    void zoomBy(qreal factor);

signals:
    void backRequested();

private:
    void setPicture(const QImage& image);
    void showFailure();

    QGraphicsView* view_;
    QGraphicsScene* scene_;
    QWidget* failure_;
    bool failed_ = false;
};

}  // namespace qd::tessary
