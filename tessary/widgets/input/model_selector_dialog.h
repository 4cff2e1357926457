#pragma once

#include "framework/core/ordered_map.h"
#include "tessary/core/provider/models/model.h"

#include <QColor>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qd::framework {
class DecoratedBox;
}

namespace qd::tessary {

// The dialog of the chat input's model chip: the models grouped by provider (providers in
// ascending id order, models in the order given), the current one marked; a tap on a row closes it
// with that model's id.
class ModelSelectorDialog : public QWidget {
    Q_OBJECT

public:
    ModelSelectorDialog(QList<Model> models, std::optional<QString> selectedModelId,
                        QString title = QStringLiteral("选择模型"), QWidget* parent = nullptr);

    // Opens the dialog over the window of `context` (a tap outside dismisses it) and completes with
    // the chosen model's id, or none when dismissed. An empty list opens nothing.
    static QCoro::Task<std::optional<QString>> show(QWidget* context, QList<Model> models,
                                                    std::optional<QString> currentModelId);

    static framework::OrderedMap<QString, QList<Model>> groupByProvider(const QList<Model>& models);
    static QString providerDisplayName(const QString& providerId);
    // The brand tile's icon and colour (none: the theme's primary colour).
    static QString providerIcon(const QString& providerId);
    static std::optional<QColor> providerBrandColor(const QString& providerId);
    // "200K", "1.0M": thousands rounded half away from zero, millions with one decimal.
    static QString contextBadgeText(qint64 contextTokens);
    // The family icon and accent (none: the theme's secondary colour) by the first family word
    // the lower-cased family contains.
    static QString familyIcon(const std::optional<QString>& family);
    static std::optional<QColor> familyColor(const std::optional<QString>& family);

    // For tests: the model ids of the rows in display order, and a press on one.
    QStringList rowModelIds() const { return rowIds_; }
    QStringList groupOrder() const { return groupOrder_; }
    void pressRow(const QString& modelId);
    QString selectedModelId() const { return selected_.value_or(QString()); }

private:
    QList<Model> models_;
    std::optional<QString> selected_;
    QStringList rowIds_;
    QStringList groupOrder_;
};

// One model row: family icon, name, the capability badges ("Tool", "推理", "附件") and the context
// badge, a check mark when selected; lifted while hovered.
class ModelItem : public QWidget {
    Q_OBJECT

public:
    ModelItem(const Model& model, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isHovered() const { return hovered_; }
    // The badges' texts and whether each is active.
    QList<std::pair<QString, bool>> badges() const { return badges_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restyle();

    bool selected_;
    bool hovered_ = false;
    std::function<void()> onTap_;
    QList<std::pair<QString, bool>> badges_;
    framework::DecoratedBox* frame_ = nullptr;
};

}  // namespace qd::tessary
