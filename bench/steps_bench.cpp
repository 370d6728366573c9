// What one step and one displayed frame of a screen cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "app/forms.h"
#include "experiments/propagation/Form1.h"
#include "experiments/propagation/Form2.h"
#include "experiments/propagation/Form3.h"
#include "qtbackend/qt_presenter.h"
#include "screen/headless.h"

namespace {

using namespace ondes;

template <class F>
F& opened(Toolkit& tk, std::string_view name) {
    tk.start(name);
    return static_cast<F&>(*tk.find(name));
}

// One timer tick through the toolkit: the handler, advance_step over every marker, settling.
template <class F>
void BM_tick(benchmark::State& state, std::string_view name) {
    HeadlessPresenter presenter;
    Toolkit tk(programForms(), presenter);
    auto& f = opened<F>(tk, name);
    f.timer1().setEnabled(true);
    double now = 0;
    for (auto _ : state) {
        tk.tick(now += 16.7);
        benchmark::DoNotOptimize(f.Shape1(40).top());
    }
}
void BM_Form1_tick(benchmark::State& s) { BM_tick<Form1>(s, "Form1"); }
void BM_Form2_tick(benchmark::State& s) { BM_tick<Form2>(s, "Form2"); }
void BM_Form3_tick(benchmark::State& s) { BM_tick<Form3>(s, "Form3"); }
BENCHMARK(BM_Form1_tick);
BENCHMARK(BM_Form2_tick);
BENCHMARK(BM_Form3_tick);

// Painting the frame that holds the markers, as each tick repaints it, at 800 x 600.
template <class F>
void BM_paintFrame(benchmark::State& state, std::string_view name) {
    qt::QtPresenter presenter;
    Toolkit tk(programForms(), presenter);
    presenter.attach(tk);
    auto& f = opened<F>(tk, name);
    f.timer1().setEnabled(true);
    QWidget* frame = presenter.window(f)->widgetFor(f.frame1());
    QImage target(frame->size(), QImage::Format_RGB32);
    double now = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tk.tick(now += 16.7);  // new positions every frame
        state.ResumeTiming();
        QPainter p(&target);
        frame->render(&p);
    }
}
void BM_Form1_paintFrame(benchmark::State& s) { BM_paintFrame<Form1>(s, "Form1"); }
void BM_Form3_paintFrame(benchmark::State& s) { BM_paintFrame<Form3>(s, "Form3"); }
BENCHMARK(BM_Form1_paintFrame)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Form3_paintFrame)->Repetitions(5)->ReportAggregatesOnly(true);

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
