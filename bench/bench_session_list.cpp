// The session browser's detail: a stored conversation of 300 messages (2 KB of Markdown each)
// selected and laid out, beside a plain column of the same messages' Markdown views.
#ifdef QD_BENCH_HAS_TESTING

#include "framework/core/clock.h"
#include "framework/config/endpoints.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http_client.h"
#include "models/api/session_api.h"
#include "models/research/user_session.h"
#include "testing/rest_client_fakes.h"
#include "testing/rest_gateway.h"
#include "widgets/markdown/crv_markdown.h"
#include "widgets/user/user_session_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace qd;
using framework::Json;

constexpr int kMessages = 300;
constexpr int kWidth = 1200;

QString message(int i) {
    const QString section = QStringLiteral(
        "### 第 %1 条\n\n受试者本周平均睡眠 **7.5 小时**，心率变异性上升 `5 ms`，见 [方案](https://example.org/p%1)。\n\n"
        "- 收集了指环数据\n- 与日记对照\n  - 缺两晚\n\n| 指标 | 数值 |\n|:--|--:|\n| HR | 62 |\n| HRV | 48 ms |\n\n");
    QString out;
    while (out.toUtf8().size() < 2048) {
        out += section.arg(i);
    }
    return out;
}

QList<QString> texts() {
    QList<QString> list;
    for (int i = 0; i < kMessages; ++i) {
        list.append(message(i));
    }
    return list;
}

// One session holding the messages, the last answer in `message`.
Json sessionJson(const QList<QString>& all) {
    Json prompts = Json::array();
    for (int i = 0; i + 1 < all.size(); ++i) {
        prompts.push_back({{"role", i % 2 == 0 ? "user" : "assistant"}, {"content", all[i].toStdString()}});
    }
    models::UserSession session;
    session.id = 1;
    session.title = QStringLiteral("长会话");
    session.createTime = 1'700'000'000'000;
    session.prompts = QString::fromStdString(prompts.dump());
    session.message = all.last();
    session.tableType = 43;
    return framework::toJson(session);
}

void layOut(QWidget& widget) {
    widget.resize(kWidth, 800);
    widget.show();
    QApplication::processEvents();
    if (widget.layout()) {
        widget.layout()->activate();
    }
}

void BM_SessionListSelect300(benchmark::State& state) {
    const QList<QString> all = texts();
    test::RestGateway gateway;
    framework::Endpoints::baseUrl = gateway.baseUrl();
    const Json session = sessionJson(all);
    gateway.on(QStringLiteral("/user/queryUserSessionPage"),
               test::RestReply::envelope(200, Json{{"page", {{"size", 20}, {"total", 0}, {"current", 1}}},
                                                   {"result", Json::array()}}));
    gateway.on(QStringLiteral("/user/queryUserSession/1"), test::RestReply::envelope(200, session));
    auto dio = std::make_shared<framework::DioClient>(
        framework::HttpClient::create(std::make_shared<test::FixedToken>(), std::make_shared<test::RecordingAppLog>()));
    auto api = std::make_shared<models::SessionApi>(dio);
    double view = 0, column = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            bool shown = false;
            widgets::UserSessionList list(1001, -1, api, 43, [&](const models::UserSession&) { shown = true; },
                                          framework::Clock::system());
            layOut(list);  // on screen before the selection, as in the dashboard's sheet
            list.selectSession(1);
            while (!shown) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            }
            layOut(list);
        }
        view += double(timer.nsecsElapsed());
        timer.restart();
        {
            // The same views in a scrolled column, as the detail pane holds them.
            QWidget plain;
            auto* outer = new QVBoxLayout(&plain);
            auto* area = new QScrollArea;
            auto* column = new QWidget;
            auto* layout = new QVBoxLayout(column);
            for (const QString& text : all) {
                layout->addWidget(new widgets::CrvMarkdown(text));
            }
            area->setWidget(column);
            area->setWidgetResizable(true);
            outer->addWidget(area);
            layOut(plain);
        }
        column += double(timer.nsecsElapsed());
        QApplication::processEvents();
    }
    state.counters["view_ms"] = view / 1e6 / double(state.iterations());
    state.counters["column_ms"] = column / 1e6 / double(state.iterations());
    state.counters["ratio"] = view / column;
}
BENCHMARK(BM_SessionListSelect300)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#endif
