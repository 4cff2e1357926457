#include "tessary/widgets/todo/todo_list_card.h"

#include "framework/core/uncaught_error.h"
#include "framework/ui/widgets/buttons/progress_circle.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/stores/todo_list_store.h"
#include "tessary/widgets/chat_view_kit.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace qd::tessary {

namespace {

std::optional<QString> emptyToNull(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

bool hasBusinessTask(const TodoItem& item) {
    return item.metadata.is_object() && item.metadata.contains("businessTaskId") &&
           !item.metadata["businessTaskId"].is_null();
}

QWidget* metaChip(const QString& icon, const QString& label) {
    const QColor muted = kit::scheme().onSurfaceVariant;
    framework::BoxDecoration decoration;
    decoration.fill = kit::withAlpha(muted, 0.08);
    decoration.radii = framework::CornerRadii::all(10);
    auto* chip = kit::box(kit::row({kit::icon(icon, muted, 12), kit::text(label, {.size = 11, .color = muted,
                                                                                  .wrap = false})},
                                   4),
                          decoration, framework::EdgeInsets::symmetric(6, 2));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

}  // namespace

TodoCardHeader TodoCardHeader::of(const TodoListStore& store) {
    const QList<TodoItem> visible = store.visibleItems();
    const int itemCount = int(visible.size());
    const int pending = store.pendingCount();
    const int drafts = store.draftCount();
    const auto any = [&](const char16_t* status) {
        return std::any_of(visible.begin(), visible.end(), [&](const TodoItem& item) { return item.status == status; });
    };
    const bool failed = any(u"syncFailed");
    const bool syncing = any(u"syncing");
    const bool hasDrafts = drafts >= 1;
    const bool allDone = itemCount >= 1 && pending == 0;
    TodoCardHeader header;
    header.accent = failed      ? Accent::error
                    : syncing   ? Accent::primary
                    : hasDrafts ? Accent::orange
                    : allDone   ? Accent::green
                                : Accent::primary;
    header.title = hasDrafts ? QStringLiteral("Todo Proposals") : QStringLiteral("Todo List");
    header.showConfirmAll = hasDrafts;
    if (itemCount == 0) {
        header.badge = QStringLiteral("empty");
    } else if (failed) {
        header.badge = QStringLiteral("sync failed");
    } else if (syncing) {
        header.badge = QStringLiteral("syncing");
    } else if (hasDrafts) {
        header.badge = QString::number(drafts) + QStringLiteral(" draft");
    } else if (allDone) {
        header.badge = QString::number(itemCount) + QStringLiteral(" done");
    } else {
        header.badge = QStringLiteral("%1 / %2 done").arg(itemCount - pending).arg(itemCount);
    }
    return header;
}

QColor TodoCardHeader::accentColor() const {
    switch (accent) {
        case Accent::error: return kit::scheme().error;
        case Accent::orange: return kit::palette::proposal();
        case Accent::green: return kit::palette::success();
        case Accent::primary: break;
    }
    return kit::scheme().primary;
}

std::optional<TodoItem::Changes> todoEditChanges(const TodoItem& item, const TodoEditFields& fields) {
    const QString title = fields.title.trimmed();
    if (title.isEmpty()) {
        return std::nullopt;
    }
    TodoItem::Changes changes;
    changes.content = title;
    changes.description = emptyToNull(fields.description);
    changes.clearDescription = !changes.description;
    const QString time = fields.time.trimmed();
    if (!time.isEmpty()) {
        changes.dueAt = parseTodoTime(time);
    }
    changes.clearDueAt = time.isEmpty();
    changes.priority = emptyToNull(fields.priority);
    changes.clearPriority = !changes.priority;
    if (item.status == u"draft") {
        changes.status = QStringLiteral("confirmed");
    }
    return changes;
}

QString formatTodoDateTime(const TodoTime& time) {
    const QDate date = time.at.date();
    const QTime clock = time.at.time();
    return QStringLiteral("%1/%2 %3:%4")
        .arg(date.month())
        .arg(date.day())
        .arg(clock.hour(), 2, 10, QLatin1Char('0'))
        .arg(clock.minute(), 2, 10, QLatin1Char('0'));
}

TodoListCard::TodoListCard(TodoListStore& store, QWidget* parent) : QWidget(parent), store_(&store) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&store.items(), &framework::ObservableBase::changed, this, &TodoListCard::scheduleRebuild);
    rebuild();
}

QList<TodoItem> TodoListCard::shownItems() const {
    QList<TodoItem> items = store_ ? store_->visibleItems() : QList<TodoItem>();
    std::stable_sort(items.begin(), items.end(), [](const TodoItem& a, const TodoItem& b) { return a.order < b.order; });
    return items;
}

void TodoListCard::toggleCompleted(const QString& id) {
    const TodoItem item = store_->findItem(id);
    TodoItem::Changes changes;
    changes.completed = !item.completed;
    if (item.status == u"draft") {
        // Ticking off a draft confirms it here, without mirroring it.
        changes.status = QStringLiteral("confirmed");
    }
    store_->updateItemDetails(id, changes);
}

void TodoListCard::confirm(const QString& id) {
    framework::detachTask(store_->confirmItem(id), QStringLiteral("confirming a to-do item"));
}

void TodoListCard::dismiss(const QString& id) {
    store_->dismissItem(id);
}

void TodoListCard::confirmAll() {
    framework::detachTask(store_->confirmAllDrafts(), QStringLiteral("confirming the to-do drafts"));
}

TodoEditDialog* TodoListCard::openEditDialog(const QString& id) {
    const TodoItem item = store_->findItem(id);
    if (item.status == u"syncing") {
        return nullptr;
    }
    auto* dialog = new TodoEditDialog(item);
    auto* overlay = new framework::ModalOverlay(this, dialog, true);
    QPointer<TodoListStore> store = store_;
    connect(dialog, &TodoEditDialog::finished, overlay, [overlay, dialog, store, item](bool save) {
        if (save && store) {
            if (const auto changes = todoEditChanges(item, dialog->fields())) {
                store->updateItemDetails(item.id, *changes);
            }
        }
        overlay->close(save);
    });
    overlay->show();
    dialog->titleField()->setFocus();
    return dialog;
}

void TodoListCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && body_ && kit::themeStamp() != theme_) {
        scheduleRebuild();
    }
}

void TodoListCard::scheduleRebuild() {
    // Store changes come from this card's own buttons too: rebuild after the click is handled.
    if (!rebuildPending_) {
        rebuildPending_ = true;
        QTimer::singleShot(0, this, [this] {
            rebuildPending_ = false;
            rebuild();
        });
    }
}

QWidget* TodoListCard::itemRow(const TodoItem& item) {
    const auto& colors = kit::scheme();
    const bool draft = item.status == u"draft";
    const bool failed = item.status == u"syncFailed";
    const bool syncing = item.status == u"syncing";
    const QColor accent = draft ? kit::palette::proposal() : failed ? colors.error : item.completed && !syncing ? kit::palette::success() : colors.primary;
    const QColor muted = colors.onSurfaceVariant;
    const QString id = item.id;

    QWidget* box = kit::iconButton(item.completed ? QStringLiteral("check_box_rounded")
                                                  : QStringLiteral("check_box_outline_blank_rounded"),
                                   item.completed ? kit::palette::success() : muted, QString(), 20, [this, id] { toggleCompleted(id); });
    box->setObjectName(QStringLiteral("complete"));

    auto* text = new QWidget;
    auto* textColumn = new QVBoxLayout(text);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(3);
    QLabel* title = kit::text(item.content, {.size = 13, .color = item.completed ? muted : colors.onSurface,
                                             .weight = draft ? 600 : 500});
    if (item.completed) {
        QFont font = title->font();
        font.setStrikeOut(true);
        title->setFont(font);
    }
    QWidget* status = nullptr;
    if (item.isConfirmable()) {
        status = kit::chip(draft ? QStringLiteral("待确认") : QStringLiteral("同步失败"), draft ? kit::palette::proposalText() : colors.error,
                           0.12, false);
    } else if (syncing) {
        status = kit::chip(QStringLiteral("同步中"), colors.primary, 0.1, false);
    } else if (item.status == u"confirmed" && hasBusinessTask(item)) {
        status = kit::chip(QStringLiteral("已同步"), kit::palette::successStrong(), 0.12, false);
    }
    textColumn->addWidget(status ? kit::row({title, status, nullptr}, 6) : title);
    if (item.description && !item.description->trimmed().isEmpty()) {
        textColumn->addWidget(kit::text(*item.description, {.size = 12, .color = muted}));
    }
    if (item.dueAt || item.priority) {
        auto* meta = new QWidget;
        auto* chips = new QHBoxLayout(meta);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->setSpacing(6);
        if (item.dueAt) {
            chips->addWidget(metaChip(QStringLiteral("schedule_rounded"), formatTodoDateTime(*item.dueAt)));
        }
        if (item.priority) {
            chips->addWidget(metaChip(QStringLiteral("flag_rounded"), *item.priority));
        }
        chips->addStretch(1);
        textColumn->addWidget(meta);
    }

    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(0);
    if (syncing) {
        auto* spinner = new framework::ProgressCircle(14);
        spinner->setStrokeWidth(2);
        spinner->setObjectName(QStringLiteral("syncing"));
        actionRow->addWidget(spinner);
    } else if (item.isConfirmable()) {
        QWidget* confirmButton = kit::iconButton(QStringLiteral("check_rounded"), kit::palette::successStrong(),
                                                 failed ? QStringLiteral("重试同步") : QStringLiteral("确认并同步"), 18,
                                                 [this, id] { confirm(id); });
        confirmButton->setObjectName(QStringLiteral("confirm"));
        actionRow->addWidget(confirmButton);
    }
    QWidget* edit = kit::iconButton(QStringLiteral("edit_outlined"), muted, QStringLiteral("编辑"), 18,
                                    [this, id] { openEditDialog(id); });
    edit->setObjectName(QStringLiteral("edit"));
    actionRow->addWidget(edit);
    QWidget* dismissButton =
        kit::iconButton(QStringLiteral("close_rounded"), muted, QStringLiteral("忽略"), 18, [this, id] { dismiss(id); });
    dismissButton->setObjectName(QStringLiteral("dismiss"));
    actionRow->addWidget(dismissButton);

    framework::BoxDecoration decoration;
    decoration.fill = draft ? kit::withAlpha(kit::palette::proposal(), 0.06) : kit::withAlpha(colors.surfaceContainerHigh, 0.4);
    decoration.border = framework::BoxBorder::uniform(kit::withAlpha(accent, draft ? 0.6 : 0.2), draft ? 1.2 : 1);
    decoration.radii = framework::CornerRadii::all(10);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    actions->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* line = new QWidget;
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(8);
    lineLayout->addWidget(box, 0, Qt::AlignTop);
    lineLayout->addWidget(text, 1);
    lineLayout->addWidget(actions, 0, Qt::AlignTop);
    auto* row = kit::box(line, decoration, framework::EdgeInsets::symmetric(8, 6));
    row->setObjectName(QStringLiteral("item:") + id);
    return row;
}

void TodoListCard::rebuild() {
    delete body_;
    body_ = nullptr;
    if (!store_) {
        return;
    }
    const auto& colors = kit::scheme();
    theme_ = kit::themeStamp();
    header_ = TodoCardHeader::of(*store_);
    const QColor accent = header_.accentColor();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QWidget* confirmAllButton = nullptr;
    if (header_.showConfirmAll) {
        auto* button = new QPushButton(QStringLiteral("全部确认"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setObjectName(QStringLiteral("confirmAll"));
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 2px 8px; font-size: 12px; }")
                                  .arg(accent.name()));
        connect(button, &QPushButton::clicked, this, [this] { confirmAll(); });
        confirmAllButton = button;
    }
    QWidget* badge = kit::chip(header_.badge, accent, 0.12, true);
    badge->setObjectName(QStringLiteral("badge"));
    column->addWidget(kit::row({kit::icon(QStringLiteral("checklist"), accent, 18),
                                kit::text(header_.title, {.size = 14, .color = colors.onSurface, .weight = 600,
                                                          .wrap = false}),
                                nullptr, confirmAllButton ? confirmAllButton : kit::gap(0), badge},
                               8));
    const QList<TodoItem> items = shownItems();
    if (items.isEmpty()) {
        column->addWidget(kit::text(QStringLiteral("No items yet."), {.size = 12, .color = colors.onSurfaceVariant,
                                                                      .italic = true}));
    }
    for (const TodoItem& item : items) {
        column->addWidget(itemRow(item));
    }
    body_ = kit::cardFrame(content, this);
    layout()->addWidget(body_);
}

TodoEditDialog::TodoEditDialog(const TodoItem& item, QWidget* parent) : QWidget(parent) {
    const auto& colors = kit::scheme();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.surfaceContainerHigh);
    setPalette(palette);
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    layout->addWidget(kit::text(QStringLiteral("编辑待办"), {.size = 18, .color = colors.onSurface, .weight = 600}));
    const auto label = [&](const QString& text) {
        layout->addWidget(kit::text(text, {.size = 12, .color = colors.onSurfaceVariant}));
    };
    label(QStringLiteral("标题"));
    title_ = new QLineEdit(item.content);
    layout->addWidget(title_);
    label(QStringLiteral("描述"));
    description_ = new QPlainTextEdit(item.description.value_or(QString()));
    description_->setFixedHeight(QFontMetrics(description_->font()).lineSpacing() * 4 + 12);
    layout->addWidget(description_);
    label(QStringLiteral("时间"));
    time_ = new QLineEdit(item.dueAt ? item.dueAt->isoText() : QString());
    time_->setPlaceholderText(QStringLiteral("2026-05-22T21:00:00+08:00"));
    layout->addWidget(time_);
    label(QStringLiteral("优先级"));
    priority_ = new QLineEdit(item.priority.value_or(QString()));
    priority_->setPlaceholderText(QStringLiteral("low / normal / high / urgent"));
    layout->addWidget(priority_);
    layout->addWidget(kit::text(QStringLiteral("时间暂用 ISO-8601 文本输入，后续阶段接入日期选择器。"),
                                {.size = 12, .color = colors.onSurfaceVariant}));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* save = new QPushButton(QStringLiteral("保存"));
    save->setObjectName(QStringLiteral("save"));
    connect(cancel, &QPushButton::clicked, this, [this] { emit finished(false); });
    connect(save, &QPushButton::clicked, this, [this] { emit finished(true); });
    layout->addWidget(kit::row({nullptr, cancel, save}, 8));
}

TodoEditFields TodoEditDialog::fields() const {
    return {title_->text(), description_->toPlainText(), time_->text(), priority_->text()};
}

}  // namespace qd::tessary
