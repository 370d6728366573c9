// What one step and one displayed frame of a screen cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "app/forms.h"
#include "experiments/propagation/Form1.h"
#include "qtbackend/qt_presenter.h"
#include "screen/headless.h"

namespace {

using namespace ondes;

template <class F>
F& opened(Toolkit& tk, std::string_view name) {
    tk.start(name);
    return static_cast<F&>(*tk.find(name));
}

// One "pas à pas" through the toolkit: the handler, advance_step over 81 markers, settling.
void BM_Form1_step(benchmark::State& state) {
    HeadlessPresenter presenter;
    Toolkit tk(programForms(), presenter);
    auto& f = opened<Form1>(tk, "Form1");
    for (auto _ : state) {
        tk.click(*f.cmd_pasapas);
        benchmark::DoNotOptimize(f.Shape1(40).top());
    }
}
BENCHMARK(BM_Form1_step);

// Painting the frame that holds the markers, as each tick repaints it, at 800 x 600.
void BM_Form1_paintFrame(benchmark::State& state) {
    qt::QtPresenter presenter;
    Toolkit tk(programForms(), presenter);
    presenter.attach(tk);
    auto& f = opened<Form1>(tk, "Form1");
    QWidget* frame = presenter.window(f)->widgetFor(f.frame1());
    QImage target(frame->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        tk.click(*f.cmd_pasapas);  // new positions every frame
        state.ResumeTiming();
        QPainter p(&target);
        frame->render(&p);
    }
}
BENCHMARK(BM_Form1_paintFrame)->ComputeStatistics("median", [](const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
})->Repetitions(5)->ReportAggregatesOnly(true);

// The whole window, buttons and scroll bar included, as on a full repaint.
void BM_Form1_paintWindow(benchmark::State& state) {
    qt::QtPresenter presenter;
    Toolkit tk(programForms(), presenter);
    presenter.attach(tk);
    auto& f = opened<Form1>(tk, "Form1");
    QWidget* w = presenter.window(f);
    QImage target(w->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        w->render(&p);
    }
}
BENCHMARK(BM_Form1_paintWindow);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
