#include "tessary/core/office/readers/text_arena.h"

namespace qd::tessary {

QString TextArena::fromUtf8(QByteArrayView utf8) {
    if (utf8.isEmpty() || utf8.size() > kMaxPooled) {
        return QString::fromUtf8(utf8);
    }
    // ASCII takes one UTF-16 unit a byte, and a text is followed by its terminating null like the
    // data of any QString.
    const qsizetype units = utf8.size();
    if (block_.capacity() - used_ < units + 1) {
        block_ = QString();
        block_.reserve(kBlockChars);
        // Else a text that detaches would copy the whole block's capacity.
        block_.data_ptr().clearFlag(QArrayData::CapacityReserved);
        used_ = 0;
    }
    char16_t* const out = block_.data_ptr().data() + used_;
    for (qsizetype i = 0; i < units; ++i) {
        const uchar byte = uchar(utf8[i]);
        if (byte >= 0x80) {
            return QString::fromUtf8(utf8);  // rare in cell values; decoded the usual way
        }
        out[i] = byte;
    }
    out[units] = u'\0';
    used_ += units + 1;
    QString::DataPointer text(block_.data_ptr());  // one more reference on the block
    text.ptr = out;
    text.size = units;
    return QString(std::move(text));
}

}  // namespace qd::tessary
