#pragma once

#include "tessary/widgets/parts/attachment_view_model.h"
#include "tessary/widgets/parts/message_part.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qd::tessary {

// The text block of an attachment card: icon, title, type line, then status, compression and
// size lines when present; below, a description and a monospace path.
class AttachmentMetadataView : public QWidget {
    Q_OBJECT

public:
    struct Lines {
        QString title;
        QString typeLabel;
        std::optional<QString> sizeLabel;
        std::optional<QString> statusLabel;
        std::optional<QString> compressionLabel;
        std::optional<QString> description;
        std::optional<QString> pathText;
        QString icon;
        QColor iconColor;
        QColor textColor;
    };

    explicit AttachmentMetadataView(const Lines& lines, QWidget* parent = nullptr);
    // Every line as shown, top to bottom.
    QStringList shownTexts() const;

private:
    QList<QLabel*> labels_;
};

// The frame of an attachment card: an optional leading view (a picture) above the metadata, a
// rounded card in `color` (the theme's card colour when none), the whole card a tap target when
// `onTap` is set.
class AttachmentCardShell : public QWidget {
    Q_OBJECT

public:
    AttachmentCardShell(QWidget* leading, AttachmentMetadataView* metadataView, std::optional<QColor> color,
                        std::function<void()> onTap, bool clip, QWidget* parent = nullptr);

    bool isTappable() const { return bool(onTap_); }
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor color_;
    std::function<void()> onTap_;
};

// A picture 220 high across the card: a local file, or a network address (loaded only from the
// hosts rendered text may load from; others wait for a click). While loading a spinner shows; a
// picture that fails shows the broken-image box. A click on a shown picture runs `onOpen`.
class AttachmentImage : public QWidget {
    Q_OBJECT

public:
    enum class State { Blocked, Loading, Ready, Failed };

    AttachmentImage(const QString& source, bool remote, std::function<void()> onOpen, QWidget* parent = nullptr);

    State state() const { return state_; }
    void load();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setState(State state);

    QString source_;
    bool remote_;
    std::function<void()> onOpen_;
    State state_ = State::Loading;
    QImage image_;
    QWidget* spinner_ = nullptr;
    QWidget* broken_ = nullptr;
    QLabel* blocked_ = nullptr;
};

// The view of one file part: remote image, remote file card, missing card, local image card or
// file card, chosen from its attachment view model.
class FilePartWidget : public QWidget {
    Q_OBJECT

public:
    enum class Card { remoteImage, remoteFile, missing, localImage, file };

    explicit FilePartWidget(FilePart part, QWidget* parent = nullptr);

    static Card cardFor(const AttachmentViewModel& model);
    Card card() const { return card_; }
    const AttachmentViewModel& model() const { return model_; }
    AttachmentCardShell* shell() const { return shell_; }
    AttachmentImage* image() const { return image_; }

    // A tap on a file card: the file's preview page, or a toast when it is gone.
    void openFile();
    void openRemote();
    void showImageViewer(const QString& source, bool remote = false);

private:
    AttachmentMetadataView* metadataView(bool missing) const;

    FilePart part_;
    AttachmentViewModel model_;
    Card card_;
    AttachmentCardShell* shell_ = nullptr;
    AttachmentImage* image_ = nullptr;
};

}  // namespace qd::tessary
