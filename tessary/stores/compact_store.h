#pragma once

#include "framework/core/observable.h"
#include "tessary/core/compact/compact_models.h"

#include <QObject>

#include <optional>

namespace qd::tessary {

// The observable state of context compaction: whether one runs and what the last one saved. One
// for the application; the chat pane shows a banner while `isCompacting` is true. UI thread only.
class CompactStore : public QObject {
    Q_OBJECT

public:
    explicit CompactStore(QObject* parent = nullptr);

    const framework::Observable<bool>& isCompacting() const { return isCompacting_; }
    const framework::Observable<CompactConfig>& config() const { return config_; }
    const framework::Observable<int>& compactionCount() const { return compactionCount_; }
    const framework::Observable<std::optional<CompactResult>>& lastCompaction() const { return lastCompaction_; }
    bool hasCompacted() const { return compactionCount_.get() > 0; }
    // "正在压缩上下文...", "未压缩", or "已压缩 <n> 次（上次节省 <tokens> tokens，<percent>%）".
    QString statusText() const;

    void setCompacting(bool value);
    void recordCompaction(CompactResult result);

private:
    framework::Observable<bool> isCompacting_{false};
    framework::Observable<CompactConfig> config_;
    framework::Observable<int> compactionCount_{0};
    framework::Observable<std::optional<CompactResult>> lastCompaction_;
};

}  // namespace qd::tessary
