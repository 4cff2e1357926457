#include "tessary/widgets/output/output_block_widgets.h"

#include "tessary/core/scenario/models/json_coercion.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/citation/citation_aware_markdown.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace qd::tessary {

using framework::Json;

namespace {

const QColor kOrange(0xFF, 0x98, 0x00);
const QColor kOrange200(0xFF, 0xCC, 0x80);

QString prettyJson(const Json& value) {
    return framework::toQString(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

QString contentOf(const OutputBlock& block) {
    return block.content.value_or(QString());
}

QLabel* monoBody(const QString& text) {
    return kit::text(text, {.size = 12, .color = kit::scheme().onSurfaceVariant, .selectable = true, .mono = true,
                            .lineHeight = 1.4});
}

}  // namespace

OutputBlockCopyButton::OutputBlockCopyButton(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kit::iconButton(QStringLiteral("content_copy"), kit::scheme().onSurfaceVariant,
                                      QStringLiteral("Copy"), 18, [this] { copy(); }));
}

void OutputBlockCopyButton::copy() const {
    QGuiApplication::clipboard()->setText(text_);
}

OutputBlockCard::OutputBlockCard(OutputBlock block, QWidget* parent) : QWidget(parent), block_(std::move(block)) {}

void OutputBlockCard::build(const QString& icon, const QColor& iconColor, const std::optional<QString>& title,
                            const QString& copyText, QWidget* body, const QColor& border, qreal borderWidth,
                            bool leftBorderOnly) {
    const auto& colors = kit::scheme();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (title) {
        title_ = *title;
        copyButton_ = new OutputBlockCopyButton(copyText);
        column->addWidget(kit::row({kit::icon(icon, iconColor, 18),
                                    kit::text(*title, {.size = 13, .color = colors.onSurface, .weight = 600}), nullptr,
                                    copyButton_},
                                   8));
    }
    column->addWidget(body);
    framework::BoxDecoration decoration;
    decoration.fill = framework::paperColor(Qt::white);
    decoration.radii = framework::CornerRadii::all(12);
    decoration.shadows = {framework::BoxShadow{QColor(0, 0, 0, 20), QPointF(0, 2), 8, 0}};
    if (borderWidth > 0) {
        decoration.border = leftBorderOnly ? framework::BoxBorder{border, borderWidth, 0, 0, 0}
                                           : framework::BoxBorder::uniform(border, borderWidth);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kit::box(content, decoration, framework::EdgeInsets::all(12)));
}

TextOutputBlockWidget::TextOutputBlockWidget(OutputBlock block, QWidget* parent)
    : OutputBlockCard(std::move(block), parent) {
    build(QStringLiteral("description_outlined"), kit::palette::link(), QStringLiteral("文本内容"), contentOf(this->block()),
          kit::text(contentOf(this->block()), {.color = kit::scheme().onSurface, .selectable = true}));
}

MarkdownOutputBlockWidget::MarkdownOutputBlockWidget(OutputBlock block, QWidget* parent)
    : OutputBlockCard(std::move(block), parent) {
    build({}, {}, std::nullopt, {}, new CitationAwareMarkdown(contentOf(this->block())));
}

QString TagOutputBlockWidget::copyText(const OutputBlock& block) {
    return block.items.join(QStringLiteral(", "));
}

TagOutputBlockWidget::TagOutputBlockWidget(OutputBlock block, QWidget* parent)
    : OutputBlockCard(std::move(block), parent) {
    const QString label = this->block().label.value_or(QString());
    auto* chips = new QWidget;
    auto* flow = new framework::FlowLayout(chips, 6, 6);
    for (const QString& item : this->block().items) {
        framework::BoxDecoration decoration;
        decoration.fill = kit::scheme().surfaceContainerHighest;
        decoration.radii = framework::CornerRadii::all(4);
        flow->addWidget(kit::box(
            kit::text(item, {.size = 12, .color = kit::scheme().onSurfaceVariant, .weight = 500,
                             .wrap = false}),
            decoration, framework::EdgeInsets::symmetric(8, 4)));
    }
    build(QStringLiteral("label_outline"), kit::palette::link(), label.isEmpty() ? QStringLiteral("追问方向") : label,
          copyText(this->block()), chips);
}

QString TableOutputBlockWidget::cellText(const Json& row, const QString& column) {
    if (!row.is_object()) {
        return {};
    }
    const auto it = row.find(framework::toStdString(column));
    return it == row.end() ? QString() : jsonAsString(*it).value_or(QString());
}

QString TableOutputBlockWidget::copyText(const OutputBlock& block) {
    QStringList lines{block.columns.join(u'\t')};
    for (const Json& row : block.rows) {
        QStringList cells;
        for (const QString& column : block.columns) {
            cells.append(cellText(row, column));
        }
        lines.append(cells.join(u'\t'));
    }
    return lines.join(u'\n');
}

TableOutputBlockWidget::TableOutputBlockWidget(OutputBlock block, QWidget* parent)
    : OutputBlockCard(std::move(block), parent) {
    const OutputBlock& b = this->block();
    auto* table = new QTableWidget(int(b.rows.size()), int(b.columns.size()));
    table->setHorizontalHeaderLabels(b.columns);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->verticalHeader()->setDefaultSectionSize(40);
    table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; font-weight: 600; padding: 6px; border: none; }")
            .arg(kit::scheme().surfaceContainerHigh.name()));
    for (int r = 0; r < b.rows.size(); ++r) {
        for (int c = 0; c < b.columns.size(); ++c) {
            table->setItem(r, c, new QTableWidgetItem(cellText(b.rows[r], b.columns[c])));
        }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() + 40 * int(b.rows.size()) + 4);
    build(QStringLiteral("table_chart_outlined"), kit::palette::link(), QStringLiteral("数据表格"), copyText(b), table);
}

MermaidOutputBlockWidget::MermaidOutputBlockWidget(OutputBlock block, QWidget* parent)
    : OutputBlockCard(std::move(block), parent) {
    build(QStringLiteral("schema_outlined"), kit::palette::link(), QStringLiteral("Mermaid 图表"), contentOf(this->block()),
          monoBody(contentOf(this->block())));
}

QString FieldOutputBlockWidget::valueText(const OutputBlock& block) {
    return jsonAsString(block.value).value_or(QString());
}

FieldOutputBlockWidget::FieldOutputBlockWidget(OutputBlock block, QWidget* parent)
    : OutputBlockCard(std::move(block), parent) {
    const OutputBlock& b = this->block();
    field_ = new QLineEdit(valueText(b));
    field_->setFrame(false);
    // Typed text stays in the view: it is written neither to the block nor to the message.
    field_->setReadOnly(!b.editable);
    const QString title = b.label && !b.label->isEmpty() ? *b.label
                          : b.key && !b.key->isEmpty()   ? *b.key
                                                         : QStringLiteral("字段");
    build(b.editable ? QStringLiteral("edit_outlined") : QStringLiteral("lock_outline"), kit::palette::link(), title, valueText(b),
          field_);
}

QString CitationOutputBlockWidget::copyText(const OutputBlock& block) {
    if (block.sourceRefs.isEmpty()) {
        return contentOf(block);
    }
    return contentOf(block) + QStringLiteral("\n\n来源：") + block.sourceRefs.join(QStringLiteral(", "));
}

CitationOutputBlockWidget::CitationOutputBlockWidget(OutputBlock block, QWidget* parent)
    : OutputBlockCard(std::move(block), parent) {
    const OutputBlock& b = this->block();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CitationAwareMarkdown(contentOf(b)));
    if (!b.sourceRefs.isEmpty()) {
        column->addSpacing(8);
        for (const QString& ref : b.sourceRefs) {
            column->addWidget(kit::text(ref, {.size = 12, .color = QColor(0x9E, 0x9E, 0x9E), .selectable = true,
                                              .mono = true}));
        }
    }
    build(QStringLiteral("format_quote_rounded"), kit::palette::link(), QStringLiteral("证据来源"), copyText(b), body, kit::palette::link(), 3,
          true);
}

QString UnknownOutputBlockWidget::jsonText(const OutputBlock& block) {
    return prettyJson(block.rawJson ? *block.rawJson : block.toJson());
}

UnknownOutputBlockWidget::UnknownOutputBlockWidget(OutputBlock block, QWidget* parent)
    : OutputBlockCard(std::move(block), parent) {
    const OutputBlock& b = this->block();
    const QString type = b.rawType.value_or(outputBlockTypeName(b.type));
    build(QStringLiteral("help_outline"), kOrange, QStringLiteral("未识别: ") + type, jsonText(b),
          monoBody(jsonText(b)), kOrange200, 1);
}

}  // namespace qd::tessary
