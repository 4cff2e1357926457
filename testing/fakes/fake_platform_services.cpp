#include "testing/fakes/fake_platform_services.h"

#include <sqlite3.h>

namespace qd::test {

void FakeConnectivity::setKinds(QList<plat::ConnectivityKind> kinds) {
    kinds_ = std::move(kinds);
    emit changed(kinds_);
}

QCoro::Task<bool> FakeUrlLauncher::launch(QUrl url) {
    if (!canLaunch(url)) {
        co_return false;
    }
    launched_.append(url);
    co_return true;
}

QStringList FakeFileDialogs::take(plat::FileDialogOptions options) {
    requests_.append(std::move(options));
    return answers_.isEmpty() ? QStringList{} : answers_.takeFirst();
}

std::optional<QString> FakeFileDialogs::takeOne(plat::FileDialogOptions options) {
    const QStringList paths = take(std::move(options));
    return paths.isEmpty() ? std::nullopt : std::optional<QString>(paths.first());
}

QCoro::Task<QStringList> FakeFileDialogs::pickFiles(plat::FileDialogOptions options, bool allowMultiple) {
    QStringList paths = take(std::move(options));
    if (!allowMultiple && paths.size() > 1) {
        paths = paths.mid(0, 1);
    }
    co_return paths;
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::pickDirectory(plat::FileDialogOptions options) {
    co_return takeOne(std::move(options));
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::saveFile(plat::FileDialogOptions options) {
    co_return takeOne(std::move(options));
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::openFile(plat::FileDialogOptions options) {
    co_return takeOne(std::move(options));
}

QCoro::Task<QStringList> FakeFileDialogs::openFiles(plat::FileDialogOptions options) {
    co_return take(std::move(options));
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::saveLocation(plat::FileDialogOptions options) {
    co_return takeOne(std::move(options));
}

QCoro::Task<bool> FakePdfPrinting::sharePdf(QByteArray pdf, QString fileName) {
    shared.append({fileName, pdf});
    co_return true;
}

QCoro::Task<bool> FakePdfViewer::openFile(QString path) {
    opened.append(path);
    co_return true;
}

QString FakeSqliteHost::engineVersion() const {
    return QString::fromLatin1(sqlite3_libversion());
}

}  // namespace qd::test
