#pragma once

#include <QFile>
#include <QString>

#include <memory>

namespace qd::framework {

// Creates a new file in `folder` named by the local time and a random tail,
// "yyyyMMddHHmmss_<6 random letters/digits><suffix>" ("20250307103015_k3x9qa.jpg"), opened for
// writing. The file is created exclusively: an existing file is never reused or overwritten, so two
// files made in the same second still get two names. Raises IoError when the folder cannot take a
// new file.
std::unique_ptr<QFile> createStampedFile(const QString& folder, const QString& suffix);

}  // namespace qd::framework
