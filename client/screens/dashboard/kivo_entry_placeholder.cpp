#include "client/screens/dashboard/kivo_entry_placeholder.h"

#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/icons/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::client {

namespace {

QToolButton* iconButton(const QString& icon, const QString& name, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(framework::svgIcon(framework::materialIconPath(icon), framework::AppColors::mainColor()));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

KivoEntryPlaceholder::KivoEntryPlaceholder(const QString& title, const QString& hint, SendAction onSend,
                                           HistoryAction onHistory, QWidget* parent)
    : QWidget(parent), onSend_(std::move(onSend)) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new QLabel(title, inner);
    QFont font = heading->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    column->addWidget(heading);
    auto* row = new QHBoxLayout;
    input_ = new QLineEdit(inner);
    input_->setObjectName(QStringLiteral("kivoPrompt"));
    input_->setPlaceholderText(hint);
    input_->setMinimumHeight(40);
    row->addWidget(input_, 1);
    history_ = iconButton(QStringLiteral("history"), QStringLiteral("kivoHistory"),
                          QStringLiteral("显示历史对话"), inner);
    send_ =
        iconButton(QStringLiteral("send_rounded"), QStringLiteral("kivoSend"), QStringLiteral("发送"), inner);
    row->addWidget(history_);
    row->addWidget(send_);
    column->addLayout(row);

    framework::CommonContainer::Options options;
    options.noBorder = true;
    options.padding = 20;
    options.radius = 12;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new framework::CommonContainer(inner, -1, options));

    connect(input_, &QLineEdit::returnPressed, this, &KivoEntryPlaceholder::send);
    connect(send_, &QToolButton::clicked, this, &KivoEntryPlaceholder::send);
    connect(history_, &QToolButton::clicked, this, [onHistory = std::move(onHistory)] {
        if (onHistory) {
            onHistory(std::nullopt);
        }
    });
}

void KivoEntryPlaceholder::send() {
    const QString text = input_->text().trimmed();
    input_->clear();
    if (onSend_) {
        onSend_(text, std::nullopt);
    }
}

}  // namespace qd::client
