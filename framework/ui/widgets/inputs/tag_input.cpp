#include "framework/ui/widgets/inputs/tag_input.h"

#include "framework/ui/theme/app_colors.h"
#include "framework/ui/theme/text_style.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::framework {

TagController::TagController(QStringList initialTags, QObject* parent)
    : QObject(parent), tags_(std::move(initialTags)) {}

bool TagController::submit(const QString& text) {
    const QString tag = text.trimmed();
    if (tag.isEmpty()) {
        return false;
    }
    tags_ << tag;
    emit tagsChanged();
    return true;
}

void TagController::removeAt(int index) {
    if (index < 0 || index >= tags_.size()) {
        return;
    }
    tags_.removeAt(index);
    emit tagsChanged();
}

TagInput::TagInput(TagController* controller, QWidget* parent, qreal stripFraction)
    : QWidget(parent), controller_(controller), stripFraction_(stripFraction) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("tagInputFrame"));
    frame_->setStyleSheet(QStringLiteral("#tagInputFrame { border: 1px solid %1; border-radius: 6px; }")
                              .arg(cssColor(inkColor(QColor(0, 0, 0, 64)))));
    auto* row = new QHBoxLayout(frame_);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    strip_ = new QScrollArea(frame_);
    strip_->setFrameShape(QFrame::NoFrame);
    strip_->setWidgetResizable(true);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip_->viewport()->setAutoFillBackground(false);
    strip_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    stripContent_ = new QWidget;
    stripContent_->setAutoFillBackground(false);
    stripLayout_ = new QHBoxLayout(stripContent_);
    stripLayout_->setContentsMargins(0, 0, 0, 0);
    stripLayout_->setSpacing(6);
    strip_->setWidget(stripContent_);
    row->addWidget(strip_, 0);
    edit_ = new QLineEdit(frame_);
    edit_->setFrame(false);
    // The frame around the chips and the text is the field's border.
    edit_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; }"));
    edit_->setMinimumWidth(120);
    row->addWidget(edit_, 1);
    column->addWidget(frame_);
    auto* note = new TextLabel(QStringLiteral("按回车确认标签"), {{}, 12, 400, Palette::grey()}, this);
    column->addWidget(note);

    connect(edit_, &QLineEdit::returnPressed, this, [this] {
        if (controller_->submit(edit_->text())) {
            edit_->clear();
        }
    });
    connect(controller_, &TagController::tagsChanged, this, &TagInput::rebuild);
    rebuild();
}

void TagInput::rebuild() {
    for (QWidget* chip : chips_) {
        chip->deleteLater();
    }
    chips_.clear();
    const QStringList& tags = controller_->tags();
    for (int i = 0; i < tags.size(); ++i) {
        auto* chip = new QWidget(stripContent_);
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->setSpacing(2);
        chipRow->addWidget(new TextLabel(tags[i], {{}, 13, 400, AppColors::mainColor()}, chip));
        auto* remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("removeTag"));
        remove->setAutoRaise(true);
        remove->setIcon(svgIcon(materialIconPath(QStringLiteral("cancel_outlined")), AppColors::mainColor()));
        remove->setIconSize(QSize(14, 14));
        remove->setCursor(Qt::PointingHandCursor);
        chipRow->addWidget(remove);
        connect(remove, &QToolButton::clicked, this, [this, i] { controller_->removeAt(i); });
        TagContainer::Options options;
        options.maxRadius = true;
        options.padding = 3;
        options.color = QColor(AppColors::mainColor().red(), AppColors::mainColor().green(),
                               AppColors::mainColor().blue(), 30);
        auto* box = new TagContainer(chip, options, stripContent_);
        stripLayout_->addWidget(box);
        chips_ << box;
    }
    strip_->setVisible(!tags.isEmpty());
    edit_->setPlaceholderText(tags.isEmpty() ? QStringLiteral("输入标签...") : QString());
    limitStrip();
}

void TagInput::limitStrip() {
    const QWidget* top = window();
    const int cap = int((top != nullptr ? top->width() : width()) * stripFraction_);
    const int wanted = stripContent_->sizeHint().width();
    strip_->setFixedWidth(std::max(0, std::min(wanted, std::max(cap, 0))));
    strip_->setFixedHeight(stripContent_->sizeHint().height() + 2);
}

void TagInput::mousePressEvent(QMouseEvent* event) {
    edit_->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void TagInput::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    limitStrip();
}

}  // namespace qd::framework
