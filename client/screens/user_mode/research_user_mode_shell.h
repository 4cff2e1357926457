#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace qd::client {

// The frame of the pages a research subject sees while the locked mode is on: a dark blue bar
// with the "用户模式" chip, the title over the subtitle, the extra actions and a lock-marked "退出"
// that runs `onExit`; under it, on a light gradient with two soft blobs, a hero card (child-care
// icon, title, subtitle) and the body on a white rounded panel filling the rest.
class ResearchUserModeShell : public QWidget {
    Q_OBJECT

public:
    ResearchUserModeShell(const QString& title, const QString& subtitle, QWidget* body,
                          QList<QWidget*> actions, std::function<void()> onExit, QWidget* parent = nullptr);

    QWidget* body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* body_;
};

}  // namespace qd::client
