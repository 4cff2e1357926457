#pragma once

class QThreadPool;

namespace qd::models {

// The threads that read the rows of big dataset files and search many rows. A pool of the datasets'
// own, so that a load or search started on the global pool never waits for threads of that pool.
QThreadPool& datasetPool();

}  // namespace qd::models
