#pragma once

#include <QPointer>
#include <QWidget>

class QIcon;

namespace qd::framework {

// A heading row: the title (size 20, bold, one line) taking the free width, then the actions.
class TitleActionRow : public QWidget {
    Q_OBJECT

public:
    TitleActionRow(const QString& title, const QList<QWidget*>& actions, QWidget* parent = nullptr);
};

// A statistic tile: a tinted square with the icon, then the value above the label.
class CompactStatItemWidget : public QWidget {
    Q_OBJECT

public:
    CompactStatItemWidget(const QString& label, const QString& value, const QIcon& icon, const QColor& color,
                          QWidget* parent = nullptr);
};

// A top bar that takes no space.
class EmptyAppBar : public QWidget {
    Q_OBJECT

public:
    explicit EmptyAppBar(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 0}; }
};

// The application icon at 20% of the shorter side of its window.
class AppIconWidget : public QWidget {
    Q_OBJECT

public:
    explicit AppIconWidget(QWidget* parent = nullptr);

    // The side length for a window of `window` size.
    static int sideFor(const QSize& window);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    QPointer<QWidget> window_;
};

}  // namespace qd::framework
