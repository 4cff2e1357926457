#include "framework/config/endpoints.h"
#include "framework/data/network/token_refresh_gate.h"
#include "framework/data/network/token_refresher.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

namespace {

using qd::framework::Endpoints;
using qd::framework::ResearchEndpoints;
using qd::framework::TokenRefresher;
using qd::framework::TokenRefreshGate;

// A refresh that ends when the benchmark says so, standing in for the network round trip.
class HeldRefresher : public TokenRefresher {
public:
    struct Awaiter {
        explicit Awaiter(HeldRefresher* owner) : owner(owner) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { owner->held = handle; }
        void await_resume() const noexcept {}
        HeldRefresher* owner;
    };

    QCoro::Task<QString> refreshToken() override { return run(this); }
    void release() { std::exchange(held, {}).resume(); }

    std::coroutine_handle<> held;

private:
    static QCoro::Task<QString> run(HeldRefresher* self) {
        co_await Awaiter(self);
        co_return QStringLiteral("fresh-token");
    }
};

QCoro::Task<> ask(TokenRefreshGate* gate, std::weak_ptr<TokenRefresher> refresher, int* done) {
    const auto token = co_await gate->refreshOnce(std::move(refresher));
    benchmark::DoNotOptimize(token);
    ++*done;
}

// N calls meet an expired session at once: one refresh runs, N - 1 wait, all resume with its token.
void BM_RefreshGateFanOut(benchmark::State& state) {
    const int callers = int(state.range(0));
    auto refresher = std::make_shared<HeldRefresher>();
    TokenRefreshGate gate;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < callers; ++i) {
            ask(&gate, refresher, &done);
        }
        refresher->release();
        while (done < callers) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    state.SetItemsProcessed(state.iterations() * callers);
}
BENCHMARK(BM_RefreshGateFanOut)->Arg(3)->Arg(100)->Arg(1000);

// Endpoint addresses are joined at every use so that an environment switch reaches all of them;
// this is what that costs per call.
void BM_EndpointUrlJoinedAtUse(benchmark::State& state) {
    for (auto _ : state) {
        QString url = Endpoints::queryUserTaskPageWithUndoneCnt.url();
        benchmark::DoNotOptimize(url);
        QString upload = ResearchEndpoints::uploadSubjectAudio.url();
        benchmark::DoNotOptimize(upload);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EndpointUrlJoinedAtUse);

}  // namespace
