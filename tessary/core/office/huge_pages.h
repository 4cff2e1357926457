#pragma once

#include <QtGlobal>

namespace qd::tessary {

// Asks the system to back the large buffer at `data` with huge pages where it can (Linux, when
// transparent huge pages are on for buffers that ask). A worksheet's cells fill tens of megabytes
// of fresh memory, and faulting it in 4 KiB page by page costs more than filling it; only what is
// touched is ever taken, in steps of 2 MiB. A no-op for small buffers and elsewhere.
void adviseHugePages(void* data, qsizetype bytes);

}  // namespace qd::tessary
