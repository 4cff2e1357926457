#pragma once

#include "tessary/core/routine/routine_services.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::test {

// A routine executor that records every run and answers as scripted: with `failure` set it throws
// framework::Error with that text, else it returns `result`.
class FakeRoutineExecutor : public tessary::RoutineExecutor {
public:
    struct Run {
        tessary::AgenticRoutine routine;
        framework::Json params;
    };

    std::optional<QString> failure;
    framework::Json result = framework::Json::object();
    QList<Run> runs;

    QCoro::Task<framework::Json> execute(tessary::AgenticRoutine routine, framework::Json params) override;
};

}  // namespace qd::test
