// The project page's member cards: 36 cards laid out and painted in the staggered grid, beside
// the same cards in a QGridLayout of as many columns (the goal: within 1.5 times of it).

#include "framework/ui/widgets/layout/staggered_grid_layout.h"
#include "research/models/research_project.h"
#include "research/widgets/research_cards.h"

#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using qd::research::ResearchMember;

constexpr int kCards = 36;
constexpr int kMaxColumnWidth = 300;
constexpr int kSpacing = 20;

ResearchMember memberNumber(int i) {
    ResearchMember member;
    member.id = 800 + i;
    member.userId = 1000 + i;
    member.projectId = 71;
    member.userName = QStringLiteral("研究员%1").arg(i);
    member.phone = QStringLiteral("138%1").arg(i, 8, 10, QChar(u'0'));
    member.createTime = 1705309200000LL - qint64(i) * 3'600'000;
    return member;
}

// The cards are made once; each iteration changes the width (so the layout runs again), then lays
// out and paints the whole grid.
template <class MakeLayout>
void layOutAndPaint(benchmark::State& state, MakeLayout makeLayout) {
    auto host = std::make_unique<QWidget>();
    QLayout* layout = makeLayout(host.get());
    for (int i = 0; i < kCards; ++i) {
        QWidget* card = qd::research::makeMemberCard(memberNumber(i), [] {}, host.get());
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            grid->addWidget(card, i / 4, i % 4);
        } else {
            layout->addWidget(card);
        }
    }
    host->resize(1216, 2000);
    host->show();
    QImage image(1216, 2000, QImage::Format_ARGB32_Premultiplied);
    int width = 1216;
    for (auto _ : state) {
        width = width == 1216 ? 1215 : 1216;
        host->resize(width, 2000);
        layout->activate();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        host->render(&painter);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}

void BM_MemberCards_StaggeredGrid(benchmark::State& state) {
    layOutAndPaint(state, [](QWidget* host) -> QLayout* {
        auto* layout = new qd::framework::StaggeredGridLayout(host, kMaxColumnWidth, kSpacing);
        layout->setContentsMargins(4, 4, 4, 16);
        return layout;
    });
}
BENCHMARK(BM_MemberCards_StaggeredGrid)->Unit(benchmark::kMillisecond);

void BM_MemberCards_QGridLayout(benchmark::State& state) {
    layOutAndPaint(state, [](QWidget* host) -> QLayout* {
        auto* layout = new QGridLayout(host);
        layout->setSpacing(kSpacing);
        layout->setContentsMargins(4, 4, 4, 16);
        layout->setAlignment(Qt::AlignTop);
        return layout;
    });
}
BENCHMARK(BM_MemberCards_QGridLayout)->Unit(benchmark::kMillisecond);

}  // namespace
