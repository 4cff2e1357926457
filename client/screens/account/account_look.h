#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qd::client {

// The shared palette of the account screens.
namespace account_palette {
inline constexpr QColor accent{0x1F, 0x9A, 0x72};
inline constexpr QColor heading{0x18, 0x36, 0x2F};
inline constexpr QColor body{0x64, 0x71, 0x6E};
inline constexpr QColor refuse{0xC2, 0x4D, 0x35};
inline constexpr QColor panel{0xF4, 0xF9, 0xF6};
inline constexpr QColor page{0xFF, 0xF8, 0xEE};
}  // namespace account_palette

// The warm backdrop of the account screens: a vertical gradient with three soft discs. The
// verification-code screen uses the smaller discs.
class WarmBackdrop : public QWidget {
    Q_OBJECT

public:
    explicit WarmBackdrop(bool smallDiscs = false, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool small_;
};

// Three dots in the main colour bouncing one after another, one cycle every 1400 ms, for as long
// as the widget lives.
class BusyDots : public QWidget {
    Q_OBJECT

public:
    explicit BusyDots(int size = 34, QWidget* parent = nullptr);

    // How far dot `index` (0..2) is lifted now, from 0 (resting) to 1 (top of the bounce).
    double lift(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double phase_ = 0;
};

// A white rounded card centred on `backdrop`, at most `maxWidth` wide, scrolling when the window
// is short; returns the card's column to fill.
QVBoxLayout* centredCard(QWidget* backdrop, int maxWidth, int radius = 32);

// A heading and a body line in the account palette.
QLabel* headingLabel(const QString& text, int size, QWidget* parent = nullptr);
QLabel* bodyLabel(const QString& text, QWidget* parent = nullptr);

// Full-width buttons 54 high: filled in the main colour, or outlined in red.
QPushButton* primaryButton(const QString& text, QWidget* parent = nullptr);
QPushButton* refuseButton(const QString& text, QWidget* parent = nullptr);
// A borderless link-like button in the accent colour.
QPushButton* linkButton(const QString& text, QWidget* parent = nullptr);

// A flat back control named "backButton" that returns to "/login": the back icon, then `text`
// (none for an icon alone; the tooltip says "返回").
QPushButton* backToLoginButton(const QString& text, QWidget* owner);
// The top bar of the screens pushed over the login: a back control named "backButton" that returns
// to "/login", then `title` as a heading named "barTitle".
QHBoxLayout* backToLoginBar(const QString& title, int titleSize, QWidget* owner);

// Input filters of the account forms: ASCII digits only; an edit is kept only when the whole text
// is made of password characters (ASCII letters, digits and !@#$%^&*()_+={}[]:;"<>,.?/-).
QString digitsOnly(const QString& oldText, const QString& newText);
QString passwordCharacters(const QString& oldText, const QString& newText);

// The account screens talk to the shell through the bus.
void routerGo(const QString& path);
void routerPush(const QString& path);
void toast(const QString& text);

}  // namespace qd::client
