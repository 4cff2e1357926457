#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::plat {
class FileSelector;
}

namespace qd::framework {

enum class ImageSource { Camera, Gallery };

// One image file chosen by the user; its path, or the empty text (after the toast "未选择图片")
// when nothing was chosen. Desktops have no camera picker: both sources open the file panel.
QCoro::Task<QString> pickImage(plat::FileSelector& selector, ImageSource source);

// Copies the image at `path` into the application documents directory under a new stamped name
// ("yyyyMMddHHmmss_xxxxxx.jpg", created exclusively, so no earlier copy is ever replaced) and
// returns the copy's path. Raises IoError when the image cannot be read or the copy not written;
// a failed copy leaves no file behind.
QCoro::Task<QString> saveImageToGallery(QString path);

}  // namespace qd::framework
