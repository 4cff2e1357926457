#include "testing/fake_routine_executor.h"

#include "framework/core/errors.h"

namespace qd::test {

QCoro::Task<framework::Json> FakeRoutineExecutor::execute(tessary::AgenticRoutine routine, framework::Json params) {
    runs.append({routine, params});
    if (failure) {
        throw framework::Error(*failure);
    }
    co_return result;
}

}  // namespace qd::test
