// The schedule pages' cards laid out and painted: a page of 12 plan cards as the plan list shows
// it (one column under a numbered page bar) and a page of 36 subject cards in the staggered grid,
// each beside the same widgets in a QGridLayout (the goal: within 1.5 times of it).

#include "client/screens/schedule/plan_card.h"
#include "client/screens/schedule/plan_page_bar.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/ui/widgets/layout/staggered_grid_layout.h"
#include "research/models/task_schedule.h"
#include "research/widgets/subject_card.h"

#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using qd::client::PlanCard;
using qd::research::SubjectCard;

constexpr int kPlans = 12;
constexpr int kSubjects = 36;
constexpr qint64 kNow = 1705309200000LL;

qd::research::TaskSchedule planNumber(int i) {
    qd::research::TaskSchedule plan;
    plan.id = 900 + i;
    plan.groupId = 711;
    plan.nodeId = i % 3;
    plan.type = i % 2 == 0 ? 1 : 3;
    plan.status = i % 5;
    plan.timeType = 1 + i % 2;
    plan.activeStartTime = 8 * 3'600'000;
    plan.activeEndTime = 20 * 3'600'000;
    plan.intervalTime = 90'000 * (i + 1);
    plan.total = 1 + i % 4;
    plan.startTime = kNow - 20LL * 86'400'000;
    plan.endTime = kNow + 60LL * 86'400'000;
    plan.updateTime = kNow - i * 3'600'000;
    plan.ruleConfig =
        QStringLiteral(R"({"executeType":%1,"staticTimes":[],"aliveTime":1800000,"total":1})").arg(1 + i % 2);
    return plan;
}

SubjectCard::Params subjectNumber(int i) {
    SubjectCard::Params p;
    p.subject.id = 6000 + i;
    p.subject.userId = 5000 + i;
    p.subject.name = QStringLiteral("被试%1").arg(i);
    p.subject.gender = 1 + i % 2;
    p.subject.age = 12 + i % 7;
    p.subject.status = i % 9 == 8 ? 0 : 1;
    p.subject.subjectNum = QStringLiteral("MDD%1").arg(i, 3, 10, QChar(u'0'));
    p.subject.baseTime = kNow - i * 86'400'000LL;
    p.subject.mainProgress = (i * 37) % 101;
    p.subject.mainAverage = i % 5;
    p.subject.subProgress = (i * 53) % 101;
    p.subject.subAverage = 1 + i % 4;
    p.actionText = QStringLiteral("详情");
    p.internal = true;
    p.nowMs = kNow;
    return p;
}

// The cards are made once; each iteration changes the width (so the layout runs again), then lays
// out and paints the whole page.
// The page is as tall as the cards need (3200), so no layout squeezes them.
void layOutAndPaint(benchmark::State& state, QWidget* host, QLayout* layout, int items) {
    constexpr int kHeight = 3200;
    host->resize(1216, kHeight);
    host->show();
    QImage image(1216, kHeight, QImage::Format_ARGB32_Premultiplied);
    int width = 1216;
    for (auto _ : state) {
        width = width == 1216 ? 1215 : 1216;
        host->resize(width, kHeight);
        layout->activate();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        host->render(&painter);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * items);
}

QWidget* planCard(int i, QWidget* parent) {
    const qd::research::TaskSchedule plan = planNumber(i);
    const qd::client::PlanCardTexts texts = qd::client::planCardTexts(plan, {}, kNow - kNow % 86'400'000);
    PlanCard::Options options;
    options.title = texts.nodeName;
    options.beside = texts.startKind;
    options.onTestRun = [] {};
    options.onStatus = [] {};
    options.onSubjectPlans = [] {};
    return new PlanCard(plan, texts, std::move(options), parent);
}

// Both pages scroll above the page bar, as the plan list does; they differ only in the layout of
// the cards (the scroll area alone costs about as much again as the cards' own layout and paint).
void planPage(benchmark::State& state, bool grid) {
    auto host = std::make_unique<QWidget>();
    auto* outer = new QVBoxLayout(host.get());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* list = new QWidget;
    QLayout* layout = nullptr;
    if (grid) {
        auto* cells = new QGridLayout(list);
        cells->setAlignment(Qt::AlignTop);
        for (int i = 0; i < kPlans; ++i) {
            cells->addWidget(planCard(i, list), i, 0);
        }
        layout = cells;
    } else {
        auto* column = new QVBoxLayout(list);
        for (int i = 0; i < kPlans; ++i) {
            column->addWidget(planCard(i, list));
        }
        column->addStretch();
        layout = column;
    }
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(12);
    outer->addWidget(qd::client::pagedList(
        list, 1, 0, [](int) {}, host.get()));
    layOutAndPaint(state, host.get(), outer, kPlans);
}

void BM_PlanCards_PlanList(benchmark::State& state) {
    planPage(state, false);
}
BENCHMARK(BM_PlanCards_PlanList)->Unit(benchmark::kMillisecond);

void BM_PlanCards_QGridLayout(benchmark::State& state) {
    planPage(state, true);
}
BENCHMARK(BM_PlanCards_QGridLayout)->Unit(benchmark::kMillisecond);

void BM_SubjectCards_StaggeredGrid(benchmark::State& state) {
    auto host = std::make_unique<QWidget>();
    auto* layout = new qd::framework::StaggeredGridLayout(host.get(), 320, 10);
    for (int i = 0; i < kSubjects; ++i) {
        layout->addWidget(new SubjectCard(subjectNumber(i), host.get()));
    }
    layOutAndPaint(state, host.get(), layout, kSubjects);
}
BENCHMARK(BM_SubjectCards_StaggeredGrid)->Unit(benchmark::kMillisecond);

void BM_SubjectCards_QGridLayout(benchmark::State& state) {
    auto host = std::make_unique<QWidget>();
    auto* grid = new QGridLayout(host.get());
    grid->setSpacing(10);
    grid->setAlignment(Qt::AlignTop);
    // As many columns as the staggered grid makes of cells at most 320 wide.
    for (int i = 0; i < kSubjects; ++i) {
        grid->addWidget(new SubjectCard(subjectNumber(i), host.get()), i / 4, i % 4);
    }
    layOutAndPaint(state, host.get(), grid, kSubjects);
}
BENCHMARK(BM_SubjectCards_QGridLayout)->Unit(benchmark::kMillisecond);

}  // namespace
