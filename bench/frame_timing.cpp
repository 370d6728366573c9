// Runs a screen in the real event loop for a few seconds and reports how steadily the timer
// ticks and how long each repaint of the markers' frame takes.
//   frame_timing [screen] [seconds]      e.g. frame_timing Form1 5
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/forms.h"
#include "qtbackend/qt_presenter.h"
#include "screen/experiment_screen.h"

namespace {

// Times each paint of the markers' frame around its delivery.
struct TimedApp : QApplication {
    using QApplication::QApplication;
    QWidget* watched = nullptr;
    std::vector<double> paintsMs;
    bool notify(QObject* o, QEvent* e) override {
        if (o != watched || e->type() != QEvent::Paint) return QApplication::notify(o, e);
        QElapsedTimer t;
        t.start();
        const bool r = QApplication::notify(o, e);
        paintsMs.push_back(t.nsecsElapsed() / 1e6);
        return r;
    }
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApp app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const std::string screen = argc > 1 ? argv[1] : "Form1";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5;

    ondes::qt::QtPresenter presenter;
    ondes::Toolkit tk(ondes::programForms(), presenter);
    presenter.attach(tk);
    tk.start(screen);
    auto* form = dynamic_cast<ondes::ExperimentScreen*>(tk.find(screen));
    if (!form) {
        std::fprintf(stderr, "no screen %s\n", screen.c_str());
        return 1;
    }
    app.watched = presenter.window(*form)->widgetFor(form->frame1());

    // Record the time of every tick through the timer's own handler.
    std::vector<double> tickMs;
    QElapsedTimer since;
    since.start();
    QTimer watch;
    long long lastTicks = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        while (lastTicks < presenter.ticks()) {
            ++lastTicks;
            tickMs.push_back(since.nsecsElapsed() / 1e6);
        }
    });
    for (auto& c : form->controls()) {
        if (c->name() == "cmd_depart" || c->name() == "depart_cmd") {
            tk.click(*c);  // "départ"
            break;
        }
    }
    const long long ticks0 = presenter.ticks();
    watch.start(0);
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &app, &QCoreApplication::quit);
    QApplication::exec();
    const long long ticks = presenter.ticks() - ticks0;

    std::vector<double> gaps;
    for (std::size_t i = 1; i < tickMs.size(); ++i) gaps.push_back(tickMs[i] - tickMs[i - 1]);
    // Over the ticks' own span, whatever the quit timer's slack.
    const double span = tickMs.size() > 1 ? (tickMs.back() - tickMs.front()) / 1000 : seconds;
    const double rate = tickMs.size() > 1 ? static_cast<double>(tickMs.size() - 1) / span : 0;
    std::printf("screen %s, %.1f s\n", screen.c_str(), seconds);
    std::printf("ticks: %lld, %.2f per second (target 60, %+.1f %%)\n", ticks, rate, (rate / 60 - 1) * 100);
    std::printf("tick gap ms: median %.2f, p5 %.2f, p95 %.2f, max %.2f\n", percentile(gaps, 0.5), percentile(gaps, 0.05),
                percentile(gaps, 0.95), percentile(gaps, 1));
    std::printf("frame repaints: %zu, ms median %.3f, p95 %.3f, max %.3f\n", app.paintsMs.size(),
                percentile(app.paintsMs, 0.5), percentile(app.paintsMs, 0.95), percentile(app.paintsMs, 1));
    return 0;
}
