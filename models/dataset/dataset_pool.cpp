#include "models/dataset/dataset_pool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace qd::models {

QThreadPool& datasetPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        p->setExpiryTimeout(10000);
        return p;
    }();
    return *pool;
}

}  // namespace qd::models
