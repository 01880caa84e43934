// Costs of one display (plot routine), one redraw and one mouse move over the graph.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "plot/cursor_readout.h"
#include "plot/fine_curve.h"
#include "support/fake_seams.h"
#include "plot/plot_area.h"
#include "plot/plot_routines.h"
#include "plot/redraw.h"

namespace kestrel {
namespace {

// A beta continuum ending at 1.176 MeV with a conversion-electron line near 0.624 MeV,
// in the counts a result file holds before normalisation.
std::unique_ptr<ProgramState> realLookingState()
{
    auto state = std::make_unique<ProgramState>();
    for (int i = 1; i <= kSpectrumPoints; ++i) {
        const double energyMeV = 0.002 * i;
        const double t = energyMeV / 1.176;
        const double continuum = t < 1.0 ? 4.0e4 * std::sqrt(t) * (1 - t) * (1 - t) : 0.0;
        const double line = 9.0e4 * std::exp(-std::pow((energyMeV - 0.624) / 0.004, 2));
        state->spectrum[i - 1] = continuum + line;
    }
    return state;
}

// The view of a graph drawn over 2 MeV.
PlotView shownView()
{
    PlotView view;
    view.graphShown = true;
    view.xPerKeV = 1.0;
    return view;
}

void plotRoutine(benchmark::State& run, PlotScale scale)
{
    auto state = realLookingState();
    PlotView view;
    PlotCanvas canvas;
    testing::FakeEventPump pump;
    PlotContext context{*state, view, canvas, pump, [] { return std::string("2"); }, [] {}, {}};
    for (auto _ : run) {
        benchmark::DoNotOptimize(plotSpectrum(context, scale));
        benchmark::DoNotOptimize(canvas.image().constBits());  // let the painter finish
    }
}
void BM_PlotLogSpectrum(benchmark::State& run) { plotRoutine(run, PlotScale::Logarithmic); }
void BM_PlotLinearSpectrum(benchmark::State& run) { plotRoutine(run, PlotScale::Linear); }
BENCHMARK(BM_PlotLogSpectrum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotLinearSpectrum)->Unit(benchmark::kMillisecond);

void BM_Redraw(benchmark::State& run)
{
    auto state = realLookingState();
    PlotView view;
    PlotCanvas canvas;
    testing::FakeEventPump pump;
    PlotContext plot{*state, view, canvas, pump, [] { return std::string("2"); }, [] {}, {}};
    plotSpectrum(plot, PlotScale::Logarithmic);
    view.scale = run.range(0) == 1 ? PlotScale::Logarithmic : PlotScale::Linear;
    testing::FakeMessageBoxes messages;
    RedrawContext context{*state, view, canvas, messages, [] { return std::string("1.5"); }, {}};
    for (auto _ : run) {
        benchmark::DoNotOptimize(redrawSpectrum(context));
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_Redraw)->Arg(1)->Arg(2)->ArgNames({"ScaleMode"})->Unit(benchmark::kMillisecond);

// A display over a short axis: the worked example's decay checked against its points, computed
// finely and drawn from its fine curve (the first drawing of a spectrum below 1 MeV).
void BM_PlotFineCurve(benchmark::State& run)
{
    DecayScheme scheme;
    scheme.transition = {55, 56, 137};
    scheme.branches = {{0.514, 94.4, BetaShape::Unique1}, {1.176, 5.6}};
    scheme.lines = {{0.624, 7.8}, {0.656, 1.4}};
    const SpectrumPoints points = computeSpectrum(scheme);
    auto state = std::make_unique<ProgramState>();
    PlotView view;
    PlotCanvas canvas;
    testing::FakeEventPump pump;
    for (auto _ : run) {
        std::copy(points.begin(), points.end(), state->spectrum.begin());
        FineSpectrumSource source(scheme, {points.begin(), points.end()});
        PlotContext context{*state, view, canvas, pump, [] { return std::string("0.7"); }, [] {}, {},
                            [&source] { return source.get(); }};
        benchmark::DoNotOptimize(plotSpectrum(context, PlotScale::Logarithmic));
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_PlotFineCurve)->Unit(benchmark::kMillisecond);

void BM_CursorReadoutCore(benchmark::State& run)
{
    auto state = realLookingState();
    const PlotView view = shownView();
    float x = 1.0f;
    for (auto _ : run) {
        benchmark::DoNotOptimize(cursorReadoutAt(*state, view, x, 3.0f));
        x = x < 1999.0f ? x + 7.0f : 1.0f;
    }
}
BENCHMARK(BM_CursorReadoutCore);

// One mouse-move event as the main window handles it: the readout and moving the two overlays.
void BM_CursorReadoutEvent(benchmark::State& run)
{
    auto state = realLookingState();
    const PlotView view = shownView();
    PlotArea area;
    area.show();
    float x = 1.0f;
    for (auto _ : run) {
        const CursorReadout readout = cursorReadoutAt(*state, view, x, 3.0f);
        area.applyReadout(readout);
        benchmark::DoNotOptimize(readout.energyText.length);
        x = x < 1999.0f ? x + 7.0f : 1.0f;
    }
}
BENCHMARK(BM_CursorReadoutEvent);

}  // namespace
}  // namespace kestrel

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
