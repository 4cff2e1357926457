#include "client/app/navigator.h"

namespace qd::client {

Navigator::~Navigator() = default;

void LocationRecorder::go(const QString& path) {
    location_ = path;
    history_.append({Entry::Kind::Go, path});
}

QCoro::Task<QVariant> LocationRecorder::push(QString path, QVariant extra) {
    location_ = path;
    history_.append({Entry::Kind::Push, path, extra});
    co_return QVariant();
}

QStringList LocationRecorder::paths() const {
    QStringList paths;
    for (const Entry& entry : history_) {
        paths << entry.path;
    }
    return paths;
}

void LocationRecorder::clear() {
    location_.clear();
    history_.clear();
}

}  // namespace qd::client
