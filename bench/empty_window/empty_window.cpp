// The start-up benchmark's baseline: an empty Qt Widgets window of the application's size. Like
// the host with QUILLONDESK_SNAPSHOT set, it prints "first-frame" when the first paint reaches the
// window, then closes it and ends. With QD_BASELINE_TEXT set the window holds one line of text, so
// the font system's first load (fontconfig's configuration, the font list, a font engine) is in
// the baseline too: a window that shows any text pays it.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched == window_) {
            seen_ = true;
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(0, window_, &QWidget::close);
        }
        return false;
    }

private:
    QWidget* window_;
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    if (qEnvironmentVariableIsSet("QD_BASELINE_TEXT")) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Quillondesk 研究工作台"), &window));
    }
    FirstPaint probe(&window);
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}
