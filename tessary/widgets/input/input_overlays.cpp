#include "tessary/widgets/input/input_overlays.h"

#include "tessary/widgets/chat_view_kit.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace qd::tessary {

namespace {

constexpr int kShadow = 3;

QWidget* badge(QWidget* content) {
    framework::BoxDecoration decoration;
    decoration.fill = kit::withAlpha(kit::scheme().primary, 0.1);
    decoration.radii = framework::CornerRadii::all(6);
    auto* tile = kit::box(content, decoration, framework::EdgeInsets::all(3));
    tile->setFixedSize(22, 22);
    return tile;
}

}  // namespace

SuggestionOverlay::SuggestionOverlay(Limits limits, QWidget* parent) : QFrame(parent), limits_(limits) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kShadow, kShadow, kShadow, kShadow + 1);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    body_ = new QWidget;
    body_->setAutoFillBackground(false);
    column_ = new QVBoxLayout(body_);
    column_->setContentsMargins(4, 4, 4, 4);
    column_->setSpacing(0);
    scroll_->setWidget(body_);
    layout->addWidget(scroll_);
    // The overlay floats over the window, outside any layout: nothing would ask its size again
    // when its rows finish their layout.
    body_->installEventFilter(this);
    hide();
}

bool SuggestionOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && event->type() == QEvent::LayoutRequest && !rows_.isEmpty()) {
        QMetaObject::invokeMethod(this, &SuggestionOverlay::placementWanted, Qt::QueuedConnection);
    }
    return QFrame::eventFilter(watched, event);
}

void SuggestionOverlay::setRows(QList<QWidget*> rows, QStringList titles, QList<std::function<void()>> onPress) {
    for (QWidget* old : std::as_const(rows_)) {
        old->hide();  // gone from sight now, not when the deferred delete comes
        old->deleteLater();
        column_->removeWidget(old);
    }
    rows_.clear();
    titles_ = std::move(titles);
    onPress_ = std::move(onPress);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto* clickable = new kit::Clickable(rows[i], [this, i] { activate(int(i)); });
        column_->addWidget(clickable);
        rows_.append(clickable);
    }
    updateGeometry();
    adjustSize();
}

void SuggestionOverlay::activate(int row) {
    if (row >= 0 && row < onPress_.size() && onPress_[row]) {
        // The callback may replace the rows (and this function object with them).
        const std::function<void()> press = onPress_[row];
        press();
    }
}

QString SuggestionOverlay::rowTitle(int row) const {
    return titles_.value(row);
}

QSize SuggestionOverlay::sizeHint() const {
    if (rows_.isEmpty()) {
        return {0, 0};
    }
    const QSize content = body_->sizeHint();
    const int chrome = 2 * kShadow + 1;
    int width = content.width() + chrome;
    if (limits_.minWidth > 0) {
        width = std::max(width, limits_.minWidth);
    }
    if (limits_.maxWidth > 0) {
        width = std::min(width, limits_.maxWidth);
    }
    const int height = std::min(content.height() + chrome, limits_.maxHeight);
    return {width, height};
}

void SuggestionOverlay::paintEvent(QPaintEvent*) {
    if (rows_.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow - 1);
    for (int i = kShadow; i > 0; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(card.adjusted(-i + 1, -i + 2, i - 1, i), limits_.radius + i, limits_.radius + i);
        painter.fillPath(shadow, QColor(0, 0, 0, 10));
    }
    QPainterPath path;
    path.addRoundedRect(card, limits_.radius, limits_.radius);
    painter.fillPath(path, kit::scheme().surfaceContainerLow);
    if (limits_.outlined) {
        painter.setPen(QPen(kit::withAlpha(kit::scheme().outlineVariant, 0.8), 1));
        painter.drawPath(path);
    }
}

QWidget* SuggestionOverlay::row(QWidget* leading, const QString& title, int titleWeight, const QString& detail,
                                qreal detailSize) {
    const framework::ColorScheme& colors = kit::scheme();
    QLabel* detailLabel = nullptr;
    if (!detail.isEmpty()) {
        detailLabel = kit::text(detail, {.size = detailSize, .color = colors.onSurfaceVariant, .wrap = false});
        detailLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QLabel* titleLabel = kit::text(title, {.size = 13, .color = colors.onSurface, .weight = titleWeight, .wrap = false});
    QWidget* texts = detailLabel ? kit::column({titleLabel, detailLabel}, 1) : kit::column({titleLabel}, 0);
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(10);
    layout->addWidget(leading, 0, Qt::AlignTop);
    layout->addWidget(texts, 1);
    return line;
}

SkillMentionOverlay::SkillMentionOverlay(std::function<void(const SkillInfo&)> onSelect, QWidget* parent)
    : SuggestionOverlay({.minWidth = 0, .maxWidth = 320, .maxHeight = 240, .radius = 8}, parent),
      onSelect_(std::move(onSelect)) {}

void SkillMentionOverlay::setSkills(const QList<SkillInfo>& skills) {
    QList<QWidget*> rows;
    QStringList titles;
    QList<std::function<void()>> presses;
    for (const SkillInfo& skill : skills) {
        rows.append(row(kit::icon(QStringLiteral("auto_awesome"), kit::scheme().primary, 18), skill.name, 500,
                        skill.description, 12));
        titles.append(skill.name);
        presses.append([this, skill] {
            if (onSelect_) {
                onSelect_(skill);
            }
        });
    }
    setRows(rows, titles, presses);
}

MentionFileOverlay::MentionFileOverlay(std::function<void(const WorkspaceFile&)> onSelect, QWidget* parent)
    : SuggestionOverlay({.minWidth = 280, .maxWidth = 420, .maxHeight = 240, .radius = 10, .outlined = true}, parent),
      onSelect_(std::move(onSelect)) {}

void MentionFileOverlay::setFiles(const QList<WorkspaceFile>& files) {
    QList<QWidget*> rows;
    QStringList titles;
    QList<std::function<void()>> presses;
    for (const WorkspaceFile& file : files) {
        rows.append(row(badge(kit::icon(mentionFileIcon(file.name), kit::scheme().secondary, 16)), file.name, 600,
                        file.path, 12));
        titles.append(file.name);
        presses.append([this, file] {
            if (onSelect_) {
                onSelect_(file);
            }
        });
    }
    setRows(rows, titles, presses);
}

CommandPaletteOverlay::CommandPaletteOverlay(std::function<void(const QString&)> onSelect, QWidget* parent)
    : SuggestionOverlay({.minWidth = 260, .maxWidth = 420, .maxHeight = 220, .radius = 10, .outlined = true}, parent),
      onSelect_(std::move(onSelect)) {}

void CommandPaletteOverlay::setCommands(const QList<SlashCmd>& commands) {
    QList<QWidget*> rows;
    QStringList titles;
    QList<std::function<void()>> presses;
    for (const SlashCmd& command : commands) {
        QLabel* slash = kit::text(QStringLiteral("/"), {.size = 13, .color = kit::scheme().primary, .weight = 700,
                                                        .wrap = false});
        slash->setAlignment(Qt::AlignCenter);
        rows.append(row(badge(slash), command.name, 600, command.description, 12));
        titles.append(command.name);
        presses.append([this, name = command.name] {
            if (onSelect_) {
                onSelect_(name);
            }
        });
    }
    setRows(rows, titles, presses);
}

}  // namespace qd::tessary
