// Plotting a listing of 99999 points (more than the simulator stores): reading
// the listing back into points, decimating them to the plot's pixel columns,
// opening a plot window until it has painted, and one pan step of it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include <cmath>
#include <cstdio>
#include <string>

#include "base/latin1.h"
#include "console_core/buffer_listings.h"
#include "console_core/plot_decimation.h"
#include "results/plot_window.h"
#include "results/text_doc.h"
#include "results/text_view.h"

namespace {

constexpr uint32_t kPoints = 99999;
constexpr int kColumns = 1000;

// A procedure listing of a slow wave with a fast ripple, as the console shows it.
const QString& ListingText() {
    static const QString listing = [] {
        std::string data;
        char text[32]; // room for any long, so the format cannot be cut
        for (uint32_t i = 0; i < kPoints; ++i) {
            const long micro = std::lround(1e6 * (3 * std::sin(i / 2000.0) + 0.4 * std::sin(i * 1.7)));
            std::snprintf(text, sizeof text, "%c%04ld.%06ld", micro < 0 ? '-' : '+', std::labs(micro) / 1000000,
                          std::labs(micro) % 1000000);
            data.append(text, 12);
        }
        return FromLatin1(ShownListing(ProcedureListing(kPoints, data.data()).text));
    }();
    return listing;
}

// The listing with its points, as a Result window keeps it.
ListingRef KeptListing() {
    static const ListingRef listing = std::make_shared<const Listing>(ParseListing(ToLatin1(ListingText())));
    return listing;
}

void BM_ParseListing(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseListing(ToLatin1(ListingText())));
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ParseListing)->Unit(benchmark::kMillisecond);

// What a right click on a Result window of the listing does before its menu
// shows: the text as it is now, checked against the kept listing's.
void BM_ContextMenuPoints(benchmark::State& state) {
    CTextDoc document;
    document.KeepListing(ListingText(), KeptListing());
    CTextView view(nullptr);
    view.setPlainText(ListingText());
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.PointsOf(view.GetWindowText()));
    }
}
BENCHMARK(BM_ContextMenuPoints)->Unit(benchmark::kMillisecond);

// The whole range, and a tenth of it as when zoomed in and panning.
void BM_Decimate(benchmark::State& state) {
    const std::vector<ListingPoint>& points = KeptListing()->points;
    const double span = kPoints / static_cast<double>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecimatePoints(points, 1000, 1000 + span, kColumns));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(span));
}
BENCHMARK(BM_Decimate)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// From a kept listing to a painted plot window of 1200 x 800 pixels.
void BM_OpenPlot(benchmark::State& state) {
    for (auto _ : state) {
        CPlotDoc document;
        document.SetListing(KeptListing());
        CPlotView view(&document);
        view.resize(1200, 800);
        view.show();
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_OpenPlot)->Unit(benchmark::kMillisecond);

// One step of a drag over the open plot, showing all points or a tenth of them:
// scroll, redecimate, repaint.
void BM_PanPlot(benchmark::State& state) {
    CPlotDoc document;
    document.SetListing(KeptListing());
    CPlotView view(&document);
    view.resize(1200, 800);
    view.show();
    view.AxisX()->setRange(1, 1 + kPoints / static_cast<double>(state.range(0)));
    view.grab();
    const double start = view.AxisX()->min();
    int direction = 1;
    for (auto _ : state) {
        view.Chart()->scroll(5 * direction, 0);
        if (std::abs(view.AxisX()->min() - start) > kPoints / 20.0) {
            direction = -direction;
        }
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_PanPlot)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
