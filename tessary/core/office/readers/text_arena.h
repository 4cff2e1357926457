#pragma once

#include <QByteArrayView>
#include <QString>

namespace qd::tessary {

// Short texts (a worksheet's cell values, millions of them) decoded into a few large blocks instead
// of one allocation each. Every text is an ordinary QString that holds a reference on its block: it
// outlives the arena, and changing it detaches it like any shared QString. A block is freed with
// the last text in it.
class TextArena {
public:
    // What QString::fromUtf8 gives for the same bytes.
    QString fromUtf8(QByteArrayView utf8);

    // Texts longer than this get an allocation of their own.
    static constexpr qsizetype kMaxPooled = 256;
    static constexpr qsizetype kBlockChars = 16 * 1024;

private:
    // Holds the current block; its unused capacity is where the next texts go.
    QString block_;
    qsizetype used_ = 0;
};

}  // namespace qd::tessary
