#include "tessary/widgets/resource/file_tab_bar.h"

#include "framework/ui/widgets/icons/app_icons.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/resource/file_preview_views.h"

#include <QBoxLayout>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

namespace qd::tessary {

namespace {

// The close button of a tab: a cross while hovered or while the file has no edits, a small filled
// dot for a file with unsaved edits.
class CloseButton : public QToolButton {
public:
    CloseButton(bool edited, QWidget* parent) : QToolButton(parent), edited_(edited) {
        setAutoRaise(true);
        setFixedSize(18, 18);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("closeTab"));
        setToolTip(QStringLiteral("关闭"));
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        hovered_ = true;
        update();
        QToolButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        hovered_ = false;
        update();
        QToolButton::leaveEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& colors = kit::scheme();
        if (hovered_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.surfaceContainerHighest);
            painter.drawRoundedRect(rect(), 4, 4);
        }
        if (edited_ && !hovered_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.onSurfaceVariant);
            painter.drawEllipse(rect().center() + QPointF(0.5, 0.5), 3.5, 3.5);
            return;
        }
        const QIcon cross = framework::svgIcon(framework::materialIconPath(QStringLiteral("close")), colors.onSurfaceVariant);
        cross.paint(&painter, rect().adjusted(3, 3, -3, -3));
    }

private:
    bool edited_;
    bool hovered_ = false;
};

// One tab of the strip.
class FileTabItem : public QWidget {
public:
    FileTabItem(const OpenFileTab& tab, bool selected, int maxWidth, std::function<void()> onTap,
                std::function<void()> onClose)
        : selected_(selected), onTap_(std::move(onTap)) {
        setFixedWidth(maxWidth);
        setFixedHeight(40);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("fileTab"));
        setToolTip(tab.file.path);
        const auto& colors = kit::scheme();
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 0, 6, 0);
        layout->setSpacing(6);
        const QColor iconColour = selected ? colors.primary : colors.onSurfaceVariant;
        layout->addWidget(kit::icon(file_preview::iconFor(tab.extension() ? QStringLiteral("x.") + *tab.extension()
                                                                          : QString(),
                                                          false),
                                    iconColour, 16));
        if (tab.hasEdited) {
            auto* dot = new QWidget;
            dot->setFixedSize(6, 6);
            dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(colors.primary.name()));
            layout->addWidget(dot);
        }
        QLabel* name = kit::text(tab.name(), {.size = 13, .color = colors.onSurface, .weight = selected ? 600 : 400,
                                              .wrap = false});
        name->setMinimumWidth(0);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(name, 1);
        close_ = new CloseButton(tab.hasEdited, this);
        connect(close_, &QToolButton::clicked, this, [onClose = std::move(onClose)] { onClose(); });
        opacity_ = new QGraphicsOpacityEffect(close_);
        opacity_->setOpacity(tab.hasEdited ? 1.0 : 0.0);
        edited_ = tab.hasEdited;
        close_->setGraphicsEffect(opacity_);
        layout->addWidget(close_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const auto& colors = kit::scheme();
        if (selected_) {
            painter.fillRect(rect(), colors.surface);
        } else if (hovered_) {
            painter.fillRect(rect(), colors.surfaceContainerHigh);
        }
        painter.fillRect(QRect(width() - 1, 0, 1, height()), colors.outlineVariant);
        if (selected_) {
            painter.fillRect(QRect(0, height() - 2, width(), 2), colors.primary);
        }
    }
    void enterEvent(QEnterEvent*) override {
        hovered_ = true;
        opacity_->setOpacity(1.0);
        update();
    }
    void leaveEvent(QEvent*) override {
        hovered_ = false;
        opacity_->setOpacity(edited_ ? 1.0 : 0.0);
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
            onTap_();
        }
    }

private:
    bool selected_;
    bool hovered_ = false;
    bool edited_ = false;
    std::function<void()> onTap_;
    CloseButton* close_ = nullptr;
    QGraphicsOpacityEffect* opacity_ = nullptr;
};

}  // namespace

FileTabBar::FileTabBar(const QList<OpenFileTab>& tabs, const std::optional<QString>& selectedPath,
                       Callbacks callbacks, int tabWidth, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("fileTabBar"));
    if (tabs.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    const auto& colors = kit::scheme();
    setFixedHeight(40);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.surfaceContainerLow);
    setPalette(palette);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QWidget;
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    for (const OpenFileTab& tab : tabs) {
        const QString path = tab.file.path;
        auto* item = new FileTabItem(
            tab, selectedPath && *selectedPath == path, tabWidth,
            [onSelect = callbacks.onSelect, path] { onSelect(path); },
            [onClose = callbacks.onClose, path] { onClose(path); });
        items_.append(item);
        stripLayout->addWidget(item);
    }
    stripLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(strip);
    layout->addWidget(scroll, 1);
    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(colors.outlineVariant.name()));
    layout->addWidget(divider);
    QWidget* closeAll = kit::iconButton(QStringLiteral("close"), colors.onSurfaceVariant, QStringLiteral("关闭所有"), 18,
                                        callbacks.onCloseAll);
    closeAll->setObjectName(QStringLiteral("closeAll"));
    closeAll->setFixedSize(40, 40);
    layout->addWidget(closeAll);
}

}  // namespace qd::tessary
