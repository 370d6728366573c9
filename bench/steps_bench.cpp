// What one step and one displayed frame of each screen cost, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <functional>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "commands/frame_menu.h"
#include "experiments/forms.h"
#include "experiments/laboratory/laboratory.h"
#include "experiments/menu.h"
#include "frontends/qt/widgets/qt_presenter.h"
#include "instruments/delay_meter.h"
#include "experiments/protocol/experiment_screen.h"
#include "toolkit/headless.h"

namespace {

using namespace ondes;

ExperimentScreen& opened(Toolkit& tk, const std::string& name) {
    tk.start(name);
    auto& f = static_cast<ExperimentScreen&>(*tk.find(name));
    f.timer1().setEnabled(true);
    return f;
}

// One timer tick through the toolkit: the handler, advance_step over every marker, settling.
void tick(benchmark::State& state, std::string name) {
    HeadlessPresenter presenter;
    Toolkit tk(programForms(), presenter);
    auto& f = opened(tk, name);
    double now = 0;
    for (auto _ : state) {
        tk.tick(now += 16.7);
        benchmark::DoNotOptimize(f.clock());
    }
}

// A screen running with the measures shown and two particles marked, its motion record full.
ExperimentScreen& measuring(Toolkit& tk, const std::string& name, double& now) {
    auto& f = opened(tk, name);
    f.setMeasuresShown(true);
    Instruments& in = f.instruments();
    const Medium& m = f.medium();
    const MediumChain& c = m.chains.front();
    in.toggleMark({0, c.first + (c.last - c.first) / 4});
    in.toggleMark({0, c.first + (c.last - c.first) / 2});
    // Until the record has begun to drop its oldest samples: it keeps no more from then on.
    while (in.record().recorded() < in.record().size() + 100) tk.tick(now += 16.7);
    return f;
}

// One tick with the measures shown, two particles marked and their graph drawn, once the
// motion record holds all it keeps: what the instruments add to a step at their busiest.
void tickMeasuring(benchmark::State& state, std::string name) {
    HeadlessPresenter presenter;
    Toolkit tk(programForms(), presenter);
    double now = 0;
    auto& f = measuring(tk, name, now);
    for (auto _ : state) {
        tk.tick(now += 16.7);
        benchmark::DoNotOptimize(f.clock());
    }
    state.counters["samples"] = static_cast<double>(f.instruments().record().size());
}

// The same pair's delay measured from the whole full record, as by a meter that has read none
// of it: what a step's reading would cost without reading only the new samples.
void delayFromWholeRecord(benchmark::State& state, std::string name) {
    HeadlessPresenter presenter;
    Toolkit tk(programForms(), presenter);
    double now = 0;
    auto& f = measuring(tk, name, now);
    const Instruments& in = f.instruments();
    const auto marks = in.marks();
    for (auto _ : state) {
        DelayMeter meter;
        benchmark::DoNotOptimize(meter.delay(in.record(), marks[0].chain, marks[0].index, marks[1].index));
    }
    state.counters["samples"] = static_cast<double>(in.record().size());
}

// The frame's menu opened with M and N marked after their log has filled (28 min at 60 steps
// a second): what taking their motion adds to a right click or Ctrl+C, and writing it out as
// "Exporter y(t) de M et N…" does.
ExperimentScreen& fullMarksLog(Toolkit& tk, double& now) {
    auto& f = measuring(tk, "Form1", now);
    while (f.instruments().marksLog().size() < Marks::logCapacity) tk.tick(now += 16.7);
    return f;
}

void menuWithFullMarksLog(benchmark::State& state) {
    HeadlessPresenter presenter;
    Toolkit tk(programForms(), presenter);
    double now = 0;
    auto& f = fullMarksLog(tk, now);
    for (auto _ : state) {
        const FrameMenu menu(tk, f, {});
        benchmark::DoNotOptimize(menu.entries().size());
    }
    state.counters["samples"] = static_cast<double>(f.instruments().marksLog().size());
}

void marksCsvOfFullLog(benchmark::State& state) {
    HeadlessPresenter presenter;
    Toolkit tk(programForms(), presenter);
    double now = 0;
    auto& f = fullMarksLog(tk, now);
    const FrameMenu menu(tk, f, {});
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string csv = menu.marksCsv();
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Painting the whole frame of markers once, as a full repaint does, at a device pixel ratio:
// 1 on the designed display and 1920 x 1080, 2 on 3840 x 2160 at scale 2.
void paintFrame(benchmark::State& state, std::string name, int ratio) {
    qt::QtPresenter presenter;
    Toolkit tk(programForms(), presenter);
    presenter.attach(tk);
    auto& f = opened(tk, name);
    QWidget* frame = presenter.window(f)->widgetFor(f.frame1());
    QImage target(frame->size() * ratio, QImage::Format_RGB32);
    target.setDevicePixelRatio(ratio);
    double now = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tk.tick(now += 16.7);  // new positions every frame
        state.ResumeTiming();
        QPainter p(&target);
        frame->render(&p);
    }
}

// One displayed frame on an X display, but for the hand-over: a step, then what it changed
// painted into the frame's picture, as a frame that paints straight to the X server does.
void paintChangesOf(benchmark::State& state, const std::function<ExperimentScreen&(Toolkit&)>& open) {
    HeadlessPresenter presenter;  // nothing else takes the changes
    Toolkit tk(programForms(), presenter);
    auto& f = open(tk);
    qt::FormWindow window(f, tk);
    auto& frame = dynamic_cast<qt::FrameWidget&>(*window.widgetFor(f.frame1()));
    QImage picture(frame.size(), QImage::Format_RGB32);
    const QRect whole = frame.rect();
    frame.takeChangedTiles();
    frame.paintParts(picture, {&whole, 1});
    double now = 0;
    std::size_t parts = 0, pixels = 0;
    for (auto _ : state) {
        tk.tick(now += 16.7);
        const std::vector<QRect>& changed = frame.takeChangedTiles();
        frame.paintParts(picture, changed);
        parts += changed.size();
        for (const QRect& r : changed) pixels += static_cast<std::size_t>(r.width()) * r.height();
    }
    state.counters["parts"] = benchmark::Counter(static_cast<double>(parts), benchmark::Counter::kAvgIterations);
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}

void paintChanges(benchmark::State& state, std::string name) {
    paintChangesOf(state, [&](Toolkit& tk) -> ExperimentScreen& { return opened(tk, name); });
}

// The laboratory at its busiest: the fastest string (20 cm/s, a sub-step of 0,005 s) at the
// fastest clock (0,2 s a step), so forty sub-steps a step, with the far end free.
Laboratory& busiestLaboratory(Toolkit& tk) {
    auto& f = static_cast<Laboratory&>(opened(tk, "labo"));
    LabSettings s;
    s.celerity = lab::celerity.max;
    s.end = FarEnd::Free;
    tk.act(f, [&] { f.apply(s); });
    f.speedBar().setValue(f.speedBar().max());
    f.timer1().setEnabled(true);
    return f;
}

void tickBusiestLaboratory(benchmark::State& state) {
    HeadlessPresenter presenter;
    Toolkit tk(programForms(), presenter);
    auto& f = busiestLaboratory(tk);
    double now = 0;
    for (auto _ : state) {
        tk.tick(now += 16.7);
        benchmark::DoNotOptimize(f.clock());
    }
}

// The same step's string alone: its sub-steps, without the markers.
void busiestStringStep(benchmark::State& state) {
    DampedString s(lab::segments, lab::spacing, lab::celerity.max);
    s.setFarEnd(FarEnd::Free);
    StringSource source;
    source.setOscillator(1, 4);
    source.restart();
    const DampedString::Source drive = [&](double t) { return source.at(t); };
    double t = 0;
    for (auto _ : state) {
        s.advanceTo(t += 0.2, drive);
        benchmark::DoNotOptimize(s.displacement(100));
    }
}

// A displayed frame of the busiest laboratory on an X display, but for the hand-over.
void paintChangesBusiestLaboratory(benchmark::State& state) {
    paintChangesOf(state, [](Toolkit& tk) -> ExperimentScreen& { return busiestLaboratory(tk); });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const auto screens = everyScreen();
    for (std::string_view v : screens) {
        const std::string s(v);
        benchmark::RegisterBenchmark((s + "/tick").c_str(), tick, s);
    }
    for (std::string_view v : screens) {
        const std::string s(v);
        benchmark::RegisterBenchmark((s + "/tickMeasuring").c_str(), tickMeasuring, s);
    }
    for (std::string_view v : screens) {
        const std::string s(v);
        benchmark::RegisterBenchmark((s + "/delayFromWholeRecord").c_str(), delayFromWholeRecord, s);
    }
    for (std::string_view v : screens) {
        const std::string s(v);
        benchmark::RegisterBenchmark((s + "/tickAndPaintChanges").c_str(), paintChanges, s);
    }
    for (std::string_view v : screens) {
        const std::string s(v);
        for (int ratio : {1, 2}) {
            benchmark::RegisterBenchmark((s + "/paintFrame/x" + std::to_string(ratio)).c_str(), paintFrame, s, ratio);
        }
    }
    benchmark::RegisterBenchmark("Form1/menuWithFullMarksLog", menuWithFullMarksLog);
    benchmark::RegisterBenchmark("Form1/marksCsvOfFullLog", marksCsvOfFullLog);
    benchmark::RegisterBenchmark("labo/busiest/tick", tickBusiestLaboratory);
    benchmark::RegisterBenchmark("labo/busiest/stringStep", busiestStringStep);
    benchmark::RegisterBenchmark("labo/busiest/tickAndPaintChanges", paintChangesBusiestLaboratory);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
