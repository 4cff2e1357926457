#include "widgets/editor/nav_flow_editor.h"

#include "framework/core/errors.h"
#include "framework/core/uncaught_error.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/api/item_config_api.h"
#include "models/engine/info/nav_flow_info.h"
#include "widgets/card/card_parts.h"
#include "widgets/card/nav_item_cards.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qd::widgets {

namespace {

Q_LOGGING_CATEGORY(lcNavFlowEditor, "quillondesk.widgets.editor")

namespace Palette = framework::Palette;
using framework::TextLabel;

constexpr qint64 kQuizNode = 330;
constexpr qint64 kToolsNode = 326;

// A button of the editing controls: shown, inert.
QWidget* inertButton(framework::AppIcon icon, const QString& label) {
    return new framework::IconTextButton({}, framework::appIcon(icon, framework::AppColors::mainColor()),
                                         label);
}

QWidget* inertButton(const QString& iconName, const QString& label) {
    return new framework::IconTextButton(
        {}, framework::svgIcon(framework::materialIconPath(iconName), framework::AppColors::mainColor()),
        label);
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setProperty("themeRole", QStringLiteral("divider"));
    return line;
}

// One of the two panels: a card box, 4 from everything, whose content scrolls vertically.
QWidget* panel(QWidget*& content, QVBoxLayout*& column, int sideMargin) {
    content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(sideMargin, 10, sideMargin, 10);
    column->setSpacing(8);
    QScrollArea* scroll = verticalScroll(content);
    framework::CommonContainer::Options box;
    box.margin = 4;
    box.padding = 0;
    return new framework::CommonContainer(scroll, -1, box);
}

void clear(QVBoxLayout* column) {
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* layout = item->layout()) {
            while (QLayoutItem* inner = layout->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item;
    }
}

QWidget* headerRow(QWidget* lead, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (lead != nullptr) {
        layout->addWidget(lead);
        layout->addSpacing(5);
    }
    layout->addWidget(new TextLabel(text, {{}, 16, 700, Palette::black87()}), 1);
    layout->addWidget(inertButton(framework::AppIcon::deleteOutline, QStringLiteral("删除")));
    return row;
}

}  // namespace

NavFlowEditor::NavFlowEditor(qint64 navId, qint64 productLine, std::shared_ptr<models::ItemConfigApi> api,
                             QWidget* parent)
    : QWidget(parent),
      navId_(navId),
      productLine_(productLine),
      api_(std::move(api)),
      catalogue_(std::make_unique<QList<framework::NavCategory>>()) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* titleBar = new QWidget;
    titleBar->setFixedHeight(56);
    auto* bar = new QHBoxLayout(titleBar);
    bar->setContentsMargins(16, 0, 0, 0);
    bar->setSpacing(0);
    bar->addWidget(new TextLabel(QStringLiteral("编辑"), {{}, 20, 700, Palette::black87()}), 1);
    bar->addWidget(inertButton(QStringLiteral("add"), QStringLiteral("新增分组")));
    bar->addSpacing(10);
    bar->addWidget(inertButton(QStringLiteral("rate_review_outlined"), QStringLiteral("提审")));
    bar->addSpacing(10);
    page->addWidget(titleBar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 4, 4, 4);
    body->setSpacing(0);
    body->addWidget(panel(flowContent_, flowColumn_, 10), 1);
    // The 300-wide catalogue cards leave no room for side margins in the 340-wide panel.
    QWidget* cataloguePanel = panel(catalogueContent_, catalogueColumn_, 0);
    cataloguePanel->setFixedWidth(340);
    body->addWidget(cataloguePanel);
    page->addLayout(body, 1);

    rebuildFlowPanel();
    rebuildCataloguePanel();
}

NavFlowEditor::~NavFlowEditor() = default;

QScrollArea* NavFlowEditor::flowScroll() const {
    return qobject_cast<QScrollArea*>(flowContent_->parentWidget()->parentWidget());
}

const QList<framework::NavCategory>& NavFlowEditor::catalogue() const {
    return *catalogue_;
}

void NavFlowEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_ || !api_) {
        return;
    }
    started_ = true;
    // After the first frame, as the page's loading rule asks; both requests run side by side.
    QTimer::singleShot(0, this, [this] {
        framework::detachTask(loadCatalogue(this, api_, productLine_), QStringLiteral("NavFlowEditor"));
        framework::detachTask(loadFlow(this, api_, navId_), QStringLiteral("NavFlowEditor"));
    });
}

QCoro::Task<> NavFlowEditor::loadCatalogue(QPointer<NavFlowEditor> self,
                                           std::shared_ptr<models::ItemConfigApi> api, qint64 productLine) {
    QList<framework::NavCategory> categories;
    try {
        categories = co_await api->queryConfigResources(productLine);
    } catch (const framework::Error&) {
        co_return;  // the client has reported it; the page stays as it was
    }
    if (!self) {
        co_return;
    }
    *self->catalogue_ = std::move(categories);
    self->rebuildCataloguePanel();
    emit self->pageChanged();
}

QCoro::Task<> NavFlowEditor::loadFlow(QPointer<NavFlowEditor> self,
                                      std::shared_ptr<models::ItemConfigApi> api, qint64 navId) {
    std::unique_ptr<models::NavFlowInfo> flow;
    try {
        flow = std::make_unique<models::NavFlowInfo>(co_await api->queryNavJsonInfo(navId));
        flow->parseCategories();
    } catch (const framework::Error&) {
        co_return;  // reported by the client (or an unreadable graph); the page stays as it was
    }
    if (!self) {
        co_return;
    }
    qCDebug(lcNavFlowEditor).noquote()
        << "queryNavJsonInfo: " << QString::fromStdString(framework::toJson(*flow).dump());
    self->flow_ = std::move(flow);
    self->rebuildFlowPanel();
    emit self->pageChanged();
}

void NavFlowEditor::select(std::shared_ptr<models::BaseNodeData> node) {
    selected_ = std::move(node);
    // The flow panel keeps its cards (and so its scroll position): only the borders move.
    const qint64 selectedId = selected_ ? selected_->nodeId : -1;
    for (NavItemCard* card : flowCards_) {
        const bool placeholder = qobject_cast<PlaceholderCard*>(card) != nullptr;
        card->setSelected(placeholder ? !selected_ : card->property("nodeId").toLongLong() == selectedId);
    }
    rebuildCataloguePanel();
    emit pageChanged();
}

void NavFlowEditor::rebuildFlowPanel() {
    clear(flowColumn_);
    flowCards_.clear();
    flowNote_.clear();
    if (!flow_) {
        flowNote_ = QStringLiteral("暂无数据");
        auto* note = new TextLabel(flowNote_, {{}, 14, 400, Palette::grey()});
        note->setAlignment(Qt::AlignCenter);
        flowColumn_->addWidget(note);
        flowColumn_->addStretch();
        return;
    }
    const qint64 selectedId = selected_ ? selected_->nodeId : -1;
    for (const auto& section : flow_->categories) {
        auto* calendar = new framework::IconView(
            framework::svgIcon(framework::materialIconPath(QStringLiteral("calendar_month_outlined")),
                               Palette::grey()),
            24);
        flowColumn_->addWidget(headerRow(calendar, section->text));
        flowColumn_->addWidget(divider());
        if (section->categoryList.isEmpty()) {
            continue;
        }
        auto* cards = new QWidget;
        auto* wrap = new framework::FlowLayout(cards, 0, 0);
        for (const models::NodeDataPtr& node : section->categoryList) {
            NavItemCard* card = nullptr;
            NavItemCardOptions options;
            options.actionText = QStringLiteral("变更");
            options.selected = node->nodeId == selectedId;
            options.onTap = [this, node] { select(node); };
            if (const auto quiz = std::dynamic_pointer_cast<models::NavQuizNodeData>(node);
                quiz && node->nodeType == kQuizNode) {
                card = new NavQuizItemCard(*quiz, options, cards);
            } else if (const auto tools = std::dynamic_pointer_cast<models::NavToolsNodeData>(node);
                       tools && node->nodeType == kToolsNode) {
                card = new NavToolsItemCard(*tools, options, cards);
            }
            if (card != nullptr) {
                card->setProperty("nodeId", node->nodeId);
                wrap->addWidget(card);
                flowCards_ << card;
            }
            NavItemCardOptions slot;
            slot.actionText = QStringLiteral("新增");
            slot.selected = !selected_;
            slot.onTap = [this] { select(nullptr); };
            auto* placeholder = new PlaceholderCard(slot, cards);
            wrap->addWidget(placeholder);
            flowCards_ << placeholder;
        }
        flowColumn_->addWidget(cards);
    }
    flowColumn_->addStretch();
}

void NavFlowEditor::rebuildCataloguePanel() {
    clear(catalogueColumn_);
    entries_.clear();
    catalogueNote_.clear();
    if (selected_) {
        QWidget* header = headerRow(nullptr, selected_->text);
        header->layout()->setContentsMargins(10, 0, 10, 0);
        catalogueColumn_->addWidget(header);
        catalogueColumn_->addWidget(divider());
    }
    if (catalogue_->isEmpty()) {
        catalogueNote_ = QStringLiteral("暂无资源");
        catalogueColumn_->addWidget(new framework::Empty(catalogueNote_));
        return;
    }
    const QString action = selected_ ? QStringLiteral("替换") : QStringLiteral("新增");
    for (const framework::NavCategory& category : *catalogue_) {
        if (selected_ && category.nodeType != selected_->nodeType) {
            continue;
        }
        for (const framework::NavContentNodeData& entry : category.list) {
            framework::NavContentItemCard::Params params;
            params.node = entry;
            params.actionText = action;
            params.width = 300;
            catalogueColumn_->addWidget(new framework::NavContentItemCard(params), 0, Qt::AlignHCenter);
            entries_ << CatalogueEntry{entry.text, action};
        }
    }
    catalogueColumn_->addStretch();
}

}  // namespace qd::widgets
