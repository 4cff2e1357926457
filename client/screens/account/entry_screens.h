#pragma once

#include "client/screens/account/light_screen.h"
#include <QWidget>

namespace qd::client {

// The first route "/": a loading card; the first time in the process it is shown it decides where
// the application goes (stored account → refresh and restore; none → the login).
class LoadingScreen : public LightScreen {
    Q_OBJECT

public:
    explicit LoadingScreen(QWidget* parent = nullptr);
};

// Holds an account whose status does not let it in: "刷新" asks the server again, "退出" logs out.
class ReviewScreen : public LightScreen {
    Q_OBJECT

public:
    explicit ReviewScreen(int status, QWidget* parent = nullptr);
};

// The plain network-error page.
class ErrorScreen : public QWidget {
    Q_OBJECT

public:
    explicit ErrorScreen(QWidget* parent = nullptr);
};

// The welcome page of "/home".
class WelcomeScreen : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeScreen(QWidget* parent = nullptr);
};

}  // namespace qd::client
