// A thousand rounds of a pupil's navigation in real windows: the menu, each of the nine
// screens in turn, a few steps, "Retour au menu". Resident memory must not grow with the rounds.
#include <unistd.h>

#include <fstream>

#include "tests/qt/qt_fixture.h"
#include "experiments/protocol/experiment_screen.h"

namespace ondes::qt {
namespace {

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

struct NavigationSoak : QtFixture {
    void round() {
        for (const char* screen : {"Form2", "Form1", "Form3", "Form5", "Form6", "sup_ondes2", "sup_signal", "Form4", "sup_ondes"}) {
            Form& m = *tk.find("menu");
            QTest::mouseClick(window(m).widgetFor(ScreenSession::control(m, menuEntryOf(screen))), Qt::LeftButton);
            auto* f = dynamic_cast<ExperimentScreen*>(tk.find(screen));
            ASSERT_NE(f, nullptr) << screen;
            const bool propagation = f->name() == "Form1" || f->name() == "Form2";
            Control& step = ScreenSession::control(*f, f->name() == "Form1" ? "cmd_pasàpas" : "Cmd_pasàpas");
            for (int n = 0; n < 3; ++n) press(step);
            ASSERT_GT(f->clock(), 0);
            press(ScreenSession::control(*f, f->name() == "Form1" ? "Cmd_menu" : propagation ? "cmd_menu" : "fin_cmd"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            ASSERT_EQ(tk.loaded().size(), 1u);
        }
    }
};

TEST_F(NavigationSoak, AThousandRoundsThroughTheNineScreens) {
    auto& first = open<Form>(startupForm);
    press(ScreenSession::control(first, "Cmd_menu"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int rounds = 1000, warmUp = 20;
    for (int n = 0; n < warmUp; ++n) ASSERT_NO_FATAL_FAILURE(round());
    const long before = residentBytes();
    for (int n = warmUp; n < rounds; ++n) ASSERT_NO_FATAL_FAILURE(round()) << "round " << n;
    const long growth = residentBytes() - before;
    std::cout << "[ figures  ] " << rounds << " rounds, " << rounds * 9 << " screens opened; resident memory "
              << before / 1024 << " KiB after " << warmUp << " rounds, grew by " << growth / 1024 << " KiB\n";
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LE(growth, 1024 * 1024);
#else
    // The address sanitizer holds freed memory back on purpose; it checks for leaks itself.
    (void)growth;
#endif
}

}  // namespace
}  // namespace ondes::qt
