#pragma once

#include "client/stores/patient_selection_store.h"

namespace qd::client {

// The dialogue bench's selection: patient, record and its properties. Built without a client.
// One per process.
class DialogStore : public PatientSelectionStore {
    Q_OBJECT

public:
    explicit DialogStore(QObject* parent = nullptr);
    ~DialogStore() override;

    QString description() const override;
};

}  // namespace qd::client
