#pragma once

#include "plat/services/connectivity.h"
#include "plat/services/device_services.h"
#include "plat/services/file_dialogs.h"
#include "plat/services/url_launcher.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace qd::test {

// Connectivity the test sets; setKinds() emits changed() like a real link change.
class FakeConnectivity final : public plat::Connectivity {
    Q_OBJECT
public:
    QList<plat::ConnectivityKind> current() const override { return kinds_; }
    void setKinds(QList<plat::ConnectivityKind> kinds);

private:
    QList<plat::ConnectivityKind> kinds_{plat::ConnectivityKind::Ethernet};
};

// Records the URLs handed to the desktop instead of opening them.
class FakeUrlLauncher final : public plat::UrlLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override;
    const QList<QUrl>& launched() const { return launched_; }

private:
    QList<QUrl> launched_;
};

// File dialogs answered by the test: the next answer is taken from the queue; an empty queue is a
// cancelled dialog. Each dialog's options are recorded.
class FakeFileDialogs final : public plat::FilePicker, public plat::FileSelector {
public:
    void queueAnswer(QStringList paths) { answers_.append(std::move(paths)); }
    const QList<plat::FileDialogOptions>& requests() const { return requests_; }

    QCoro::Task<QStringList> pickFiles(plat::FileDialogOptions options, bool allowMultiple) override;
    QCoro::Task<std::optional<QString>> pickDirectory(plat::FileDialogOptions options) override;
    QCoro::Task<std::optional<QString>> saveFile(plat::FileDialogOptions options) override;
    QCoro::Task<std::optional<QString>> openFile(plat::FileDialogOptions options) override;
    QCoro::Task<QStringList> openFiles(plat::FileDialogOptions options) override;
    QCoro::Task<std::optional<QString>> saveLocation(plat::FileDialogOptions options) override;

private:
    QStringList take(plat::FileDialogOptions options);
    std::optional<QString> takeOne(plat::FileDialogOptions options);

    QList<QStringList> answers_;
    QList<plat::FileDialogOptions> requests_;
};

// Keeps shared PDFs in memory.
class FakePdfPrinting final : public plat::PdfPrinting {
public:
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString fileName) override;
    QList<QPair<QString, QByteArray>> shared;
};

class FakePdfViewer final : public plat::PdfViewer {
public:
    QCoro::Task<bool> openFile(QString path) override;
    QStringList opened;
};

class FakeSqliteHost final : public plat::SqliteHost {
public:
    explicit FakeSqliteHost(QString path) : path_(std::move(path)) {}
    QString databasesPath() const override { return path_; }
    QString engineVersion() const override;

private:
    QString path_;
};

}  // namespace qd::test
