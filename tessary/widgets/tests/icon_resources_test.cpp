#include <QDirIterator>
#include <QFile>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

// Every drawing compiled into this binary parses: a broken file (a merge left in it, a cut-off
// download) would draw as nothing where its icon belongs.
TEST(IconResources, EveryCompiledSvgIsAValidDrawing) {
    int seen = 0;
    QDirIterator it(QStringLiteral(":/assets/icons"), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++seen;
        QSvgRenderer renderer(path);
        EXPECT_TRUE(renderer.isValid()) << path.toStdString();
    }
    EXPECT_GT(seen, 0) << "no drawings compiled in";
}

}  // namespace
}  // namespace qd::tessary
