#pragma once

#include "framework/data/local/local_sqlite_store.h"

namespace qd::framework {

// "audio.db", table audio_v8: created at open, not used by any operation.
class LocalAudioProvider final : public LocalSqliteStore {
public:
    LocalAudioProvider();

    QCoro::Task<> open();
};

}  // namespace qd::framework
