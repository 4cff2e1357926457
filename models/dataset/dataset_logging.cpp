#include "models/dataset/dataset_logging.h"

Q_LOGGING_CATEGORY(lcDataset, "quillondesk.models.dataset", QtInfoMsg)
