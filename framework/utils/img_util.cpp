#include "framework/utils/img_util.h"

#include "framework/core/application.h"
#include "framework/core/errors.h"
#include "framework/data/local/local_database.h"
#include "framework/utils/stamped_file.h"
#include "plat/services/file_dialogs.h"

#include <QFile>

namespace qd::framework {

QCoro::Task<QString> pickImage(plat::FileSelector& selector, ImageSource source) {
    Q_UNUSED(source);
    plat::FileDialogOptions options;
    options.typeGroups = {{QStringLiteral("Images"),
                           {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                            QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")}}};
    const std::optional<QString> picked = co_await selector.openFile(options);
    if (!picked || picked->isEmpty()) {
        Application::toast(QStringLiteral("未选择图片"));
        co_return QString();
    }
    co_return *picked;
}

QCoro::Task<QString> saveImageToGallery(QString path) {
    const QString folder = co_await getDirectory();
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("cannot read the image %1: %2").arg(path, source.errorString()), path);
    }
    std::unique_ptr<QFile> copy = createStampedFile(folder, QStringLiteral(".jpg"));
    const auto fail = [&copy](const QString& why) {
        const QString target = copy->fileName();
        copy->close();
        QFile::remove(target);
        return IoError(QStringLiteral("cannot copy the image to %1: %2").arg(target, why), target);
    };
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 16);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            throw fail(source.errorString());
        }
        if (copy->write(block) != block.size()) {
            throw fail(copy->errorString());
        }
    }
    if (!copy->flush()) {
        throw fail(copy->errorString());
    }
    copy->close();
    co_return copy->fileName();
}

}  // namespace qd::framework
