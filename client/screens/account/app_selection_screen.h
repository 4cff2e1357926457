#pragma once

#include <QWidget>

namespace qd::framework {
struct Language;
}

namespace qd::client {

// "切换应用版本": one card per edition; choosing one switches the edition, remembers that a
// choice was made and goes to the home page.
class AppSelectionScreen : public QWidget {
    Q_OBJECT

public:
    explicit AppSelectionScreen(QWidget* parent = nullptr);

    // The steps of a choice; public for the cards and for tests.
    static QCoro::Task<> choose(framework::Language language);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> cards_;
};

}  // namespace qd::client
