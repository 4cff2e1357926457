#include "tessary/widgets/citation/citation_aware_markdown.h"

#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/widgets/chat_view_kit.h"
#include "widgets/markdown/crv_markdown.h"
#include "widgets/markdown/md_span.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace qd::tessary {

namespace {

constexpr qreal kMinExtent = 0.4;
constexpr qreal kMaxExtent = 0.85;

QString spanText(const widgets::Span& span) {
    return widgets::plainText({span});
}

}  // namespace

CitationAwareMarkdown::CitationAwareMarkdown(const QString& text, QWidget* parent)
    : QWidget(parent), registry_(std::make_shared<CitationRegistry>(CitationMap())) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<CitationAwareMarkdown> self(this);
    markdown_ = new widgets::CrvMarkdown(QString(), std::nullopt, [self](const QString& url, const QString&) {
        if (self) {
            self->handleLinkTap(url);
        }
    });
    layout->addWidget(markdown_);
    text_ = text;
    render();
}

CitationAwareMarkdown::~CitationAwareMarkdown() = default;

void CitationAwareMarkdown::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    render();
}

void CitationAwareMarkdown::render() {
    CitationParseResult parsed = CitationParser::parse(text_);
    registry_ = std::make_shared<CitationRegistry>(std::move(parsed.citations));
    const bool withBadges = !registry_->isEmpty();
    if (withBadges != builderSet_) {
        builderSet_ = withBadges;
        if (withBadges) {
            markdown_->setLinkBuilder([](const widgets::Span& linkText, const QString& url,
                                         const widgets::MdTextStyle& style) -> widgets::Span {
                const QString label = spanText(linkText);
                if (url.startsWith(u"cite:")) {
                    return badgeSpan(label.isEmpty() || !label.front().isDigit() ? url.mid(5) : label, style);
                }
                widgets::MdTextStyle link = style;
                link.color = kit::palette::link();
                link.underline = true;
                link.decorationColor = kit::palette::link();
                // The view hands over the link text without plain text of its own, so the target shows.
                return widgets::Span::run(url, link);
            });
        } else {
            markdown_->setLinkBuilder({});
        }
    }
    markdown_->setText(parsed.text);
}

widgets::Span CitationAwareMarkdown::badgeSpan(const QString& label, const widgets::MdTextStyle& style) {
    widgets::MdTextStyle badge = style;
    badge.color = kit::palette::link();
    badge.background = kit::withAlpha(kit::palette::link(), 0.12);
    badge.fontSize = style.fontSize.value_or(14) * 0.72;
    badge.fontWeight = 600;
    badge.underline = false;
    return widgets::Span::run(QStringLiteral(" ") + label + QStringLiteral(" "), badge);
}

CitationPreviewSheet* CitationAwareMarkdown::handleLinkTap(const QString& target) {
    if (!target.startsWith(u"cite:") || registry_->isEmpty()) {
        return nullptr;
    }
    bool ok = false;
    const qint64 number = target.mid(5).toLongLong(&ok);
    if (!ok) {
        return nullptr;
    }
    const CitationRef* citation = registry_->get(number);
    return citation ? CitationPreviewSheet::show(this, *citation) : nullptr;
}

CitationPreviewSheet::CitationPreviewSheet(CitationRef citation, QWidget* parent)
    : QWidget(parent), citation_(std::move(citation)) {
    const auto& colors = kit::scheme();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 16);
    layout->setSpacing(8);

    framework::BoxDecoration bar;
    bar.fill = kit::withAlpha(colors.onSurfaceVariant, 0.4);
    bar.radii = framework::CornerRadii::all(2);
    auto* grip = new QWidget;
    grip->setFixedSize(40, 4);
    handle_ = kit::box(grip, bar, {});
    auto* handleRow = kit::row({nullptr, handle_, nullptr}, 0);
    handleRow->setCursor(Qt::SizeVerCursor);
    handleRow->setFixedHeight(20);
    handleRow->installEventFilter(this);
    handle_ = handleRow;
    layout->addWidget(handleRow);

    titleLabel_ = kit::text(title(), {.size = 16, .color = colors.onSurface, .weight = 600});
    layout->addWidget(kit::row({kit::icon(QStringLiteral("attach_file"), colors.primary, 20), titleLabel_, nullptr}, 8));
    fileLabel_ = kit::text(fileLine(), {.size = 13, .color = colors.onSurfaceVariant});
    layout->addWidget(fileLabel_);
    QLabel* path = kit::text(citation_.sourcePath, {.size = 12, .color = kit::palette::link(), .wrap = false});
    QFont font = path->font();
    font.setUnderline(true);
    path->setFont(font);
    path->setCursor(Qt::PointingHandCursor);
    path->setToolTip(citation_.sourcePath);
    path->setMinimumWidth(0);
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    path->installEventFilter(this);
    pathLine_ = path;
    layout->addWidget(path);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1").arg(colors.outlineVariant.name()));
    layout->addWidget(divider);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(kit::text(QStringLiteral("AI 摘录："), {.size = 13, .color = colors.onSurfaceVariant,
                                                                     .weight = 500}));
    framework::BoxDecoration excerptBox;
    excerptBox.fill = colors.surfaceContainerHigh;
    excerptBox.radii = framework::CornerRadii::all(8);
    contentLayout->addWidget(kit::box(
        kit::text(citation_.excerpt, {.size = 13, .color = colors.onSurface, .selectable = true, .mono = true}),
        excerptBox, framework::EdgeInsets::all(12)));
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
}

QString CitationPreviewSheet::title() const {
    return QStringLiteral("数据来源 [%1]").arg(citation_.index);
}

QString CitationPreviewSheet::fileLine() const {
    QString line = citation_.fileName();
    if (citation_.lineRange) {
        line += QStringLiteral(" · ") + citation_.lineRange->displayText();
    }
    return line;
}

void CitationPreviewSheet::copySourcePath() const {
    QGuiApplication::clipboard()->setText(citation_.sourcePath);
}

void CitationPreviewSheet::setExtent(qreal extent) {
    extent_ = std::clamp(extent, kMinExtent, kMaxExtent);
    if (framework::ModalOverlay* overlay = framework::ModalOverlay::of(this)) {
        overlay->updatePlacement();
    }
}

bool CitationPreviewSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pathLine_ && event->type() == QEvent::MouseButtonRelease) {
        copySourcePath();
        return true;
    }
    if (watched == handle_) {
        const int height = parentWidget() ? parentWidget()->height() : 0;
        if (event->type() == QEvent::MouseButtonPress) {
            dragStartY_ = int(static_cast<QMouseEvent*>(event)->globalPosition().y());
            dragStartExtent_ = extent_;
            return true;
        }
        if (event->type() == QEvent::MouseMove && height > 0) {
            const int dy = int(static_cast<QMouseEvent*>(event)->globalPosition().y()) - dragStartY_;
            setExtent(dragStartExtent_ - qreal(dy) / height);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CitationPreviewSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 16), 16, 16);
    painter.fillPath(path, kit::scheme().surface);
}

CitationPreviewSheet* CitationPreviewSheet::show(QWidget* context, const CitationRef& citation) {
    auto* sheet = new CitationPreviewSheet(citation);
    framework::ModalOverlayOptions options;
    options.placement = [sheet](const QRect& area, QWidget*) {
        const int height = int(area.height() * sheet->extent());
        const int width = std::min(area.width(), 720);
        return QRect(area.x() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height);
    };
    auto* overlay = new framework::ModalOverlay(context, sheet, true, options);
    overlay->show();
    return sheet;
}

}  // namespace qd::tessary
