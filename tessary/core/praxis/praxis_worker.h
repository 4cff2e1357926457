#pragma once

#include "framework/core/worker.h"

namespace qd::tessary {

// The praxis builder's SQLite connections are opened and closed inside one worker call.
using framework::runInWorker;
using framework::runInWorkerVoid;

}  // namespace qd::tessary
