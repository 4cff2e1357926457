#pragma once

#include <QString>

class QWidget;

namespace qd::test {

// The folder every screenshot test writes its pictures to, so a person finds them all in one
// place: "screens/" in the build folder. The build folder is $QD_BUILD_DIR when set, else the
// nearest folder above the test program that holds CMakeCache.txt (the program runs from inside
// the build folder however it was started), else the system's temporary folder. Created when
// missing.
QString screenshotFolder();

// Renders `widget` (with its children) and saves it as "<name>.png" in screenshotFolder().
// Returns the file's path; throws framework::IoError when the picture cannot be written.
QString saveScreenshot(QWidget& widget, const QString& name);

}  // namespace qd::test
