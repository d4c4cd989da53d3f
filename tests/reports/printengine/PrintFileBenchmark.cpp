// Recording speed: 10,000 text outputs into the print file, as a long
// call listing makes them. Reports records per second.
#include "reports/printengine/TavelPrinter.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

static void BM_RecordTextOutputs(benchmark::State& state) {
    constexpr int kTexts = 10000;
    for (auto _ : state) {
        TavelPrinter engine;
        engine.BeginDoc();
        engine.SetScaleMode(5);
        engine.SetAutoNewPage(true);
        engine.SetFont("Arial", 9, 0);
        for (int i = 0; i < kTexts; ++i) {
            if (i % 5 == 0) engine.NewLine();
            engine.TextOut(0.5 + (i % 5) * 1.5, "(555) 123-4567 Caller");
        }
        engine.EndDoc();
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTexts, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordTextOutputs)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
