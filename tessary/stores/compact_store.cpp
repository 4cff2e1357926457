#include "tessary/stores/compact_store.h"

#include "tessary/core/logging.h"

#include <cmath>

namespace qd::tessary {

CompactStore::CompactStore(QObject* parent) : QObject(parent) {}

QString CompactStore::statusText() const {
    if (isCompacting_.get()) {
        return QStringLiteral("正在压缩上下文...");
    }
    const std::optional<CompactResult>& last = lastCompaction_.get();
    if (!hasCompacted() || !last) {
        return QStringLiteral("未压缩");
    }
    return QStringLiteral("已压缩 %1 次（上次节省 %2 tokens，%3%）")
        .arg(compactionCount_.get())
        .arg(last->tokensBefore - last->tokensAfter)
        .arg(std::llround(last->compressionPercent()));
}

void CompactStore::setCompacting(bool value) {
    isCompacting_.set(value);
    qCDebug(lcTessary).noquote() << QStringLiteral("CompactStore.isCompacting = %1")
                                        .arg(value ? QStringLiteral("true") : QStringLiteral("false"));
}

void CompactStore::recordCompaction(CompactResult result) {
    const QString text = result.toString();
    compactionCount_.set(compactionCount_.get() + 1);
    lastCompaction_.set(std::move(result));
    qCInfo(lcTessary).noquote() << QStringLiteral("Compact #%1 recorded: ").arg(compactionCount_.get()) + text;
}

}  // namespace qd::tessary
