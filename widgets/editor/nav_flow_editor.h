#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include <qcoro/qcorotask.h>

class QScrollArea;
class QVBoxLayout;

namespace qd::framework {
struct NavCategory;
}

namespace qd::models {
class BaseNodeData;
class ItemConfigApi;
class NavFlowInfo;
}  // namespace qd::models

namespace qd::widgets {

class NavItemCard;

// The page that shows a navigation flow beside the catalogue of the product line: each section of
// the flow with its questionnaire and tools items (each followed by a "新增" slot), and the
// catalogue entries; choosing "变更" on an item selects it and narrows the catalogue to entries
// of its kind ("替换"), a "新增" slot clears the selection. Both requests start when the page is
// first shown and each answer updates the page on its own, so either order ends the same.
// The editing buttons ("新增分组", "提审", "删除", "新增", "替换") are shown and do nothing:
// nothing is written back.
class NavFlowEditor : public QWidget {
    Q_OBJECT

public:
    NavFlowEditor(qint64 navId, qint64 productLine, std::shared_ptr<models::ItemConfigApi> api,
                  QWidget* parent = nullptr);
    ~NavFlowEditor() override;

    qint64 navId() const { return navId_; }
    const QList<framework::NavCategory>& catalogue() const;
    // The flow with its sections; null until it has been read.
    const models::NavFlowInfo* flow() const { return flow_.get(); }
    const models::BaseNodeData* selectedNode() const { return selected_.get(); }

    // The item cards (quiz and tools) and "新增" slots of the flow panel in order.
    QList<NavItemCard*> flowCards() const { return flowCards_; }
    // The catalogue panel's entry cards in order: the entry's title and its button's text.
    struct CatalogueEntry {
        QString title;
        QString action;
        bool operator==(const CatalogueEntry&) const = default;
    };
    QList<CatalogueEntry> catalogueEntries() const { return entries_; }
    // The texts the panels show when they have nothing ("暂无数据", "暂无资源"), or empty.
    QString flowPanelNote() const { return flowNote_; }
    QString cataloguePanelNote() const { return catalogueNote_; }
    QWidget* flowPanel() const { return flowContent_; }
    // The area the flow panel scrolls in.
    QScrollArea* flowScroll() const;
    QWidget* cataloguePanel() const { return catalogueContent_; }

signals:
    // After each answer has been taken in (and after a selection), once the panels are rebuilt.
    void pageChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> loadCatalogue(QPointer<NavFlowEditor> self,
                                       std::shared_ptr<models::ItemConfigApi> api, qint64 productLine);
    static QCoro::Task<> loadFlow(QPointer<NavFlowEditor> self, std::shared_ptr<models::ItemConfigApi> api,
                                  qint64 navId);
    void select(std::shared_ptr<models::BaseNodeData> node);
    void rebuildFlowPanel();
    void rebuildCataloguePanel();

    qint64 navId_;
    qint64 productLine_;
    std::shared_ptr<models::ItemConfigApi> api_;
    bool started_ = false;
    std::unique_ptr<QList<framework::NavCategory>> catalogue_;
    std::unique_ptr<models::NavFlowInfo> flow_;
    std::shared_ptr<models::BaseNodeData> selected_;
    QWidget* flowContent_ = nullptr;
    QWidget* catalogueContent_ = nullptr;
    QVBoxLayout* flowColumn_ = nullptr;
    QVBoxLayout* catalogueColumn_ = nullptr;
    QList<NavItemCard*> flowCards_;
    QList<CatalogueEntry> entries_;
    QString flowNote_;
    QString catalogueNote_;
};

}  // namespace qd::widgets
