#pragma once

#include "widgets/markdown/md_object.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace qd::framework {
class ImageLoader;
}

namespace qd::widgets {

// Which picture addresses in rendered text load by themselves. Model output can name any address,
// and fetching it would tell that host who reads the answer and when; so only the backend's and
// the image service's hosts (and inline data: pictures) load at once. Others wait for a click on a
// placeholder that names the host.
class MarkdownImagePolicy {
public:
    // The hosts of the REST and upload addresses and the current and former image hosts.
    static QStringList defaultHosts();
    // Replaces the hosts that load at once (tests name 127.0.0.1). Empty: the defaults.
    static void setTrustedHosts(const QStringList& hosts);
    static bool loadsAtOnce(const QUrl& url);
    // The loader pictures go through; null: the shared one.
    static void setLoader(framework::ImageLoader* loader);
    static framework::ImageLoader& loader();
};

// A picture of rendered text: the loading placeholder with byte progress while it arrives, the
// picture stretched to the size the alt text gives (a free side follows the picture), the error
// placeholder when it fails, or a click-to-load box for a host that does not load at once.
class ImageObject : public MdObject {
public:
    enum class State { Blocked, Loading, Ready, Failed };

    ImageObject(QString url, std::optional<qreal> width, std::optional<qreal> height);
    ~ImageObject() override;

    QSizeF size(qreal availableWidth) override;
    void paint(QPainter& painter, const QRectF& rect) override;
    bool press(QPointF at) override;
    bool clickableAt(QPointF) const override { return state_ == State::Blocked; }
    QString copyText() const override { return url_; }

    State state() const { return state_; }
    qreal progress() const { return progress_; }
    // The text of the click-to-load box.
    QString blockedLabel() const;
    // Starts the load (the click on the box does this).
    void load();

private:
    void loadData();

    QString url_;
    std::optional<qreal> width_;
    std::optional<qreal> height_;
    State state_ = State::Loading;
    qreal progress_ = 0;
    QImage image_;
    QObject lifetime_;
};

}  // namespace qd::widgets
