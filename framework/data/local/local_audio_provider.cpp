#include "framework/data/local/local_audio_provider.h"

namespace qd::framework {

LocalAudioProvider::LocalAudioProvider()
    : LocalSqliteStore(QStringLiteral("audio.db"),
                       "CREATE TABLE IF NOT EXISTS audio_v8 ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "clinicalId INTEGER NOT NULL, "
                       "dataId INTEGER NOT NULL, "
                       "path TEXT NOT NULL, "
                       "title TEXT NOT NULL, "
                       "text TEXT NOT NULL, "
                       "duration INTEGER NOT NULL, "
                       "size INTEGER NOT NULL, "
                       "date INTEGER NOT NULL, "
                       "status INTEGER NOT NULL)") {}

QCoro::Task<> LocalAudioProvider::open() {
    co_await openStore();
}

}  // namespace qd::framework
