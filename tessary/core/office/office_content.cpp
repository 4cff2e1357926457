#include "tessary/core/office/office_content.h"

#include "tessary/core/office/huge_pages.h"

#include <algorithm>
#include <cstring>

namespace qd::tessary {

std::optional<double> XlsxCell::toDouble() const {
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

XlsxCellType XlsxCell::typeFromString(const std::optional<QString>& t) {
    if (!t) {
        return XlsxCellType::empty;
    }
    const QString lower = t->toLower();
    if (lower == u"s" || lower == u"str" || lower == u"inlinestr") {
        return XlsxCellType::string;
    }
    if (lower == u"n") {
        return XlsxCellType::number;
    }
    if (lower == u"b") {
        return XlsxCellType::boolean;
    }
    if (lower == u"d") {
        return XlsxCellType::date;
    }
    if (lower == u"e") {
        return XlsxCellType::error;
    }
    return XlsxCellType::empty;
}

static_assert(sizeof(XlsxGrid::Slot) == 12, "a slot is 12 bytes");

XlsxGrid::XlsxGrid(qsizetype rowCount, qsizetype width, QList<Line> lines, QList<Slot> cellSlots,
                   QByteArray texts, QByteArray sharedTexts)
    : rowCount_(rowCount),
      width_(width),
      lines_(std::move(lines)),
      slots_(std::move(cellSlots)),
      texts_(std::move(texts)),
      sharedTexts_(std::move(sharedTexts)) {}

QByteArrayView XlsxGrid::textOf(const Slot& slot) const {
    const QByteArray& store = slot.store == Store::shared ? sharedTexts_ : texts_;
    return QByteArrayView(store.constData() + slot.start, slot.size);
}

XlsxRow XlsxGrid::rowAt(qsizetype row, qsizetype line) const {
    const bool stored = line < lines_.size() && lines_[line].row == row;
    return XlsxRow(this, stored ? line : -1, width_);
}

XlsxRow XlsxGrid::operator[](qsizetype row) const {
    const auto line =
        std::lower_bound(lines_.begin(), lines_.end(), row,
                         [](const Line& stored, qsizetype wanted) { return stored.row < wanted; });
    return rowAt(row, line - lines_.begin());
}

XlsxRow XlsxGrid::const_iterator::operator*() const {
    return grid_->rowAt(row_, line_);
}

XlsxGrid::const_iterator& XlsxGrid::const_iterator::operator++() {
    ++row_;
    if (line_ < grid_->lines_.size() && grid_->lines_[line_].row < row_) {
        ++line_;
    }
    return *this;
}

std::optional<XlsxCell> XlsxRow::operator[](qsizetype column) const {
    if (line_ < 0 || column < 0 || column >= width_) {
        return std::nullopt;
    }
    const XlsxGrid::Line& line = grid_->lines_[line_];
    if (column >= qsizetype(line.count)) {
        return std::nullopt;
    }
    const XlsxGrid::Slot& slot = grid_->slots_[line.first + column];
    if (slot.store == XlsxGrid::Store::none) {
        return std::nullopt;
    }
    XlsxCell cell;
    cell.type = slot.type;
    cell.value = QString::fromUtf8(grid_->textOf(slot));
    return cell;
}

namespace {

// The bytes of a cell's text that are text: QString::fromUtf8 drops one leading byte-order mark.
QByteArrayView withoutMark(QByteArrayView text) {
    const bool marked =
        text.size() >= 3 && uchar(text[0]) == 0xEF && uchar(text[1]) == 0xBB && uchar(text[2]) == 0xBF;
    return marked ? text.sliced(3) : text;
}

}  // namespace

template <typename Each>
void XlsxGrid::forEachRowText(Each&& each) const {
    const Slot* const cellSlots = slots_.constData();
    qsizetype line = 0;
    for (qsizetype row = 0; row < rowCount_; ++row) {
        const Slot* first = nullptr;
        qsizetype count = 0;
        if (line < lines_.size() && lines_[line].row == row) {
            first = cellSlots + lines_[line].first;
            count = std::min<qsizetype>(lines_[line].count, width_);
            ++line;
        }
        each(first, count);
    }
}

qsizetype XlsxGrid::plainTextBytes() const {
    qsizetype bytes = rowCount_ > 0 ? rowCount_ * std::max<qsizetype>(width_, 1) - 1 : 0;
    forEachRowText([&](const Slot* first, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            if (first[i].store != Store::none) {
                bytes += withoutMark(textOf(first[i])).size();
            }
        }
    });
    return bytes;
}

QString XlsxGrid::toPlainText() const {
    QString text;
    appendPlainText(text, plainTextBytes());
    return text;
}

void XlsxGrid::appendPlainText(QString& out, qsizetype textBytes) const {
    // UTF-8 takes at least one byte a UTF-16 unit: room for the bytes is room for the text. Room
    // to spare, too, so that what the caller appends next does not copy it all again.
    const qsizetype before = out.size();
    const qsizetype room = textBytes;
    out.reserve(before + room + 64 * 1024);
    adviseHugePages(out.data() + before, room * qsizetype(sizeof(QChar)));
    out.resize(before + room);
    char16_t* const start = reinterpret_cast<char16_t*>(out.data());
    char16_t* at = start + before;
    const qsizetype separators = std::max<qsizetype>(width_, 1) - 1;
    qsizetype row = 0;
    forEachRowText([&](const Slot* first, qsizetype count) {
        if (row++ > 0) {
            *at++ = u'\n';
        }
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0) {
                *at++ = u'\t';
            }
            if (first[i].store == Store::none) {
                continue;
            }
            // Each cell's text as QString::fromUtf8 reads it; ASCII (the most of it) widened as is.
            const QByteArrayView text = textOf(first[i]);
            uchar high = 0;
            for (qsizetype k = 0; k < text.size(); ++k) {
                high |= uchar(text[k]);
                at[k] = char16_t(uchar(text[k]));
            }
            if (high < 0x80) {
                at += text.size();
            } else {
                const QString decoded = QString::fromUtf8(text);
                std::copy_n(reinterpret_cast<const char16_t*>(decoded.constData()), decoded.size(), at);
                at += decoded.size();
            }
        }
        const qsizetype tabs = count > 0 ? separators - (count - 1) : separators;
        std::fill_n(at, tabs, u'\t');
        at += tabs;
    });
    out.resize(at - start);
}

QString PptxSlide::text() const {
    qsizetype size = std::max<qsizetype>(0, shapes.size() - 1);
    for (const PptxTextShape& shape : shapes) {
        size += shape.text.size();
    }
    QString text;
    text.reserve(size);
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        if (i > 0) {
            text += u'\n';
        }
        text += shapes[i].text;
    }
    return text;
}

QString PptxSlide::toPlainText() const {
    QString text = this->text();
    if (notes && !notes->isEmpty()) {
        text += QStringLiteral("\n\n[Notes: ") + *notes + u']';
    }
    return text;
}

}  // namespace qd::tessary
