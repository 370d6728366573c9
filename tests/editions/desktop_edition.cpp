// The desktop edition as the scenario table drives it (editions_test.py): the program's real
// windows on an X server, given the input the window system gives them, and read back as they
// show. One JSON command a line on standard input, one JSON answer a line on standard output.
// The frame clock runs only when told, in simulated time, as the page's does in the test.
#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QtMath>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>

#include "experiments/forms.h"
#include "experiments/protocol/experiment_screen.h"
#include "frontends/qt/application.h"
#include "frontends/qt/paint/colours_fonts.h"
#include "frontends/qt/paint/pixels.h"
#include "frontends/qt/widgets/picture_actions.h"
#include "frontends/qt/widgets/qt_presenter.h"
#include "render/pixel_rules.h"
#include "tests/qt/x11_settle.h"

// Xlib's, from the header above: Qt's names are meant below.
#undef KeyPress
#undef KeyRelease

namespace ondes::qt {
namespace {

// Left, top, width and height, not two corners.
QJsonArray boxOf(const PixelBox& b) { return {b.left, b.top, b.width(), b.height()}; }

// The colour as #rrggbb.
QString hex(Colour c) { return toQColor(c).name(); }

// Turns each command into Qt events on the shown form and answers it, all on the one event loop.
// `next` cuts a line from `pending_`, `handle` acts on it, and the reply, called at once or later
// by a poll timer, writes the answer and frees `busy_`. A command must reply exactly once: without
// a reply the driver stays busy for good, and a second one would put the answers out of step.
class Driver {
public:
    Driver() {
        // The toolkit was built with the presenter; this gives the presenter its toolkit, before
        // any command can arrive.
        presenter_.attach(tk_);
        presenter_.driveClockByHand();
        // Pictures saved through the program's dialog land in the driver's temporary folder, where
        // `choose` looks for them.
        rememberPictureFolder(folder_.path());
        auto* in = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
        QObject::connect(in, &QSocketNotifier::activated, [this, in] {
            char buffer[4096];
            // A read may bring part of a line or several lines; `pending_` holds the bytes until a
            // newline completes one.
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                // At its end standard input stays readable, so the notifier would fire without
                // pause if left on.
                in->setEnabled(false);
                closed_ = true;
            } else {
                pending_.append(buffer, n);
            }
            // Called at the end of input too, so that an idle driver exits at once.
            next();
        });
    }

private:
    using Reply = std::function<void(QJsonObject)>;

    // One command at a time: the next is read once the last one has answered, which it may do
    // from inside a menu's or a dialog's own event loop.
    void next() {
        // Input can arrive while a command is still waiting for its answer. The line stays in
        // `pending_`, and the timer set by the reply comes back for it.
        if (busy_) return;
        const qsizetype end = pending_.indexOf('\n');
        if (end < 0) {
            if (closed_) QCoreApplication::exit(0);  // all that came is answered
            return;
        }
        // A line that is not a JSON object becomes an empty one, which `handle` answers as an
        // unknown command.
        const QJsonObject command = QJsonDocument::fromJson(pending_.left(end)).object();
        // The line is removed and `busy_` set before the call, because `handle` runs the event
        // loop: more input may be appended meanwhile, and `next` entered again.
        pending_.remove(0, end + 1);
        busy_ = true;
        handle(command, [this](QJsonObject answer) {
            // The compact form has no line breaks, so each answer stays on one line.
            const QByteArray line = QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n';
            ::write(STDOUT_FILENO, line.constData(), static_cast<std::size_t>(line.size()));
            busy_ = false;
            // Goes through the event loop rather than calling `next` directly, so that many
            // waiting commands do not nest ever deeper on the stack.
            QTimer::singleShot(0, [this] { next(); });
        });
    }

    // Searches from the form loaded last to the first and takes the first one visible, so a screen
    // opened from another is found before it.
    Form& screen() const {
        for (auto it = tk_.loaded().rbegin(); it != tk_.loaded().rend(); ++it) {
            if (FormWindow* w = presenter_.window(**it); w && w->isVisible()) return **it;
        }
        throw std::runtime_error("no form shown");
    }
    // The pointer cannot be null here: `screen` returns only a form whose window exists and is
    // visible.
    FormWindow& window() const { return *presenter_.window(screen()); }
    // Names are looked up in the shown form only. A name it lacks throws, which `handle` turns
    // into an error answer.
    Control& control(const QJsonObject& c) const {
        Control* found = screen().findControl(c["name"].toString().toStdString());
        if (!found) throw std::runtime_error("no control " + c["name"].toString().toStdString());
        return *found;
    }
    QWidget& widget(const QJsonObject& c) const { return *window().widgetFor(control(c)); }

    void settle() {
        // Handling events may post new ones, so one pass is not enough; the exchange with the X
        // server comes after.
        for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
        settleWithServer(exposures_);
    }

    /// Polls until `ready` holds, then answers what `done` makes of it.
    void when(std::function<bool()> ready, std::function<QJsonObject()> done, const Reply& reply) {
        // `when` returns at once, so the timer lives on the heap and deletes itself. Being a
        // timer, it also fires inside the event loop of an open menu or dialog, where the answer
        // often has to come from.
        auto* poll = new QTimer(qApp);
        // Shared because the lambda is copied into the connection after the clock has been made.
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(poll, &QTimer::timeout, [poll, ready, done, reply, started] {
            const bool timedOut = started->elapsed() > 20000;
            if (!ready() && !timedOut) return;
            // Stopped before `done` runs: `done` may process events, and a timer still running
            // would then fire again and reply twice.
            poll->stop();
            poll->deleteLater();
            reply(timedOut ? QJsonObject{{"error", "waited in vain"}} : done());
        });
        poll->start(10);
    }

    // The branches that return have replied or have left a poll to do so. The others fall through
    // to the common end, which settles and answers with an empty object. Exceptions become error
    // answers, including those of a failed reference cast or a missing map key.
    void handle(const QJsonObject& c, const Reply& reply) {
        const QString what = c["do"].toString();
        try {
            if (what == "start") {
                tk_.start(c["screen"].toString().toStdString());
                // Input is sent only to a window that the window system has really shown.
                if (!QTest::qWaitForWindowExposed(&window())) throw std::runtime_error("the window did not show");
                settle();
            } else if (what == "click") {
                QWidget& w = widget(c);
                if (auto* option = qobject_cast<QRadioButton*>(&w)) {
                    // A radio button reacts only on its indicator and caption, so the middle of a
                    // wide one may miss. This clicks near the left edge at half height: (8, 10)
                    // for a button 20 high.
                    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, w.height() / 2));
                } else {
                    QTest::mouseClick(&w, Qt::LeftButton);
                }
            } else if (what == "arrow" || what == "trough") {
                auto& bar = static_cast<QScrollBar&>(widget(c));
                QStyleOptionSlider o;
                // The scroll bar's own way of filling this option is protected, so it is rebuilt
                // here. The style needs range, position and page step to place the slider, and the
                // trough parts are what the slider leaves on either side.
                o.initFrom(&bar);
                o.subControls = QStyle::SC_All;
                o.orientation = bar.orientation();
                o.state |= QStyle::State_Horizontal;
                o.minimum = bar.minimum();
                o.maximum = bar.maximum();
                o.sliderPosition = bar.sliderPosition();
                o.sliderValue = bar.value();
                o.singleStep = bar.singleStep();
                o.pageStep = bar.pageStep();
                const bool right = c["side"].toString() == "right";
                const QStyle::SubControl part = what == "arrow" ? (right ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine)
                                                                : (right ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
                const QRect r = bar.style()->subControlRect(QStyle::CC_ScrollBar, &o, part, &bar);
                QTest::mouseClick(&bar, Qt::LeftButton, {}, r.center());
            } else if (what == "key") {
                // Each key comes with the text it types, empty for keys that type none. A name not
                // listed here makes `at` throw, and the command answers with an error.
                static const std::map<QString, std::pair<Qt::Key, QString>> keys = {
                    {"M", {Qt::Key_M, "m"}},         {"F1", {Qt::Key_F1, ""}},   {"Escape", {Qt::Key_Escape, ""}},
                    {"PageDown", {Qt::Key_PageDown, ""}}, {"PageUp", {Qt::Key_PageUp, ""}}, {"B", {Qt::Key_B, "b"}},
                    {".", {Qt::Key_Period, "."}},
                };
                const auto& [key, text] = keys.at(c["key"].toString());
                // A focused widget in another window does not count; the shown window gets the key
                // instead.
                QWidget* focused = QApplication::focusWidget();
                QWidget* to = focused && focused->window() == &window() ? focused : &window();
                // Held down: the first press, then the keyboard's repeats, then the release; each
                // goes up from the focused widget to its window, as the window system's do.
                auto send = [&](QEvent::Type type, bool repeat) {
                    QKeyEvent e(type, key, Qt::NoModifier, text, repeat);
                    QApplication::sendEvent(to, &e);
                    // Lets the effects of one press run before the next is sent.
                    QCoreApplication::processEvents();
                };
                send(QEvent::KeyPress, false);
                // With `repeats` at 3 the widget gets one press, three repeated presses and one
                // release. If it is absent, toInt gives 0 and the key is just tapped.
                for (int k = 0; k < c["repeats"].toInt(); ++k) send(QEvent::KeyPress, true);
                send(QEvent::KeyRelease, false);
            } else if (what == "pointer") {
                QWidget& frame = widget(c);
                const QPoint at(c["x"].toInt(), c["y"].toInt());
                const QString action = c["action"].toString();
                // A drag takes several commands, one for each action, and the driver settles after
                // each. The point is in the widget's own pixels.
                if (action == "press") QTest::mousePress(&frame, Qt::LeftButton, {}, at);
                if (action == "move") QTest::mouseMove(&frame, at);
                if (action == "release") QTest::mouseRelease(&frame, Qt::LeftButton, {}, at);
            } else if (what == "menu") {
                QWidget& frame = widget(c);
                const QPoint at(c["x"].toInt(), c["y"].toInt());
                // Posted, not sent: a menu that runs its own event loop would hold a direct call
                // here until it closed. This way `handle` returns first, and the poll answers
                // while the menu is open.
                QCoreApplication::postEvent(&frame, new QContextMenuEvent(QContextMenuEvent::Mouse, at, frame.mapToGlobal(at)));
                when([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                     [] {
                         QJsonArray entries;
                         for (QAction* a : qobject_cast<QMenu*>(QApplication::activePopupWidget())->actions()) {
                             if (!a->isSeparator()) entries.append(a->text());
                         }
                         return QJsonObject{{"entries", entries}};
                     },
                     reply);
                return;
            } else if (what == "choose") {
                choose(c["entry"].toArray(), reply);
                return;
            } else if (what == "frames") {
                // The clock moves on before each frame and keeps its value between commands: 60
                // frames add 1000 ms, whether asked for in one command or in several.
                for (int k = 0; k < c["count"].toInt(); ++k) presenter_.frameAt(now_ += 1000.0 / 60);
            } else if (what == "where") {
                // A point to press, in design pixels of the frame of markers: a particle of the
                // followed chain, the middle of the first control of a name, or a cursor.
                auto& f = dynamic_cast<ExperimentScreen&>(screen());
                // Held in twips, like the controls' own positions, and turned into pixels only in
                // the reply.
                QPointF at;
                if (c.contains("particle")) {
                    const Shape& s = (*f.medium().followed().markers)(c["particle"].toInt());
                    at = {s.left() + s.width() / 2, s.top() + s.height() / 2};
                } else if (c.contains("cursor")) {
                    at = {f.instruments().cursorX(c["cursor"].toInt()), 600};
                } else {
                    const auto& box = static_cast<const BoxControl&>(control(QJsonObject{{"name", c["control"]}}));
                    at = {box.left() + box.width() / 2, box.top() + box.height() / 2};
                }
                // qFloor rounds down for negative coordinates as well, where a plain cast would
                // round towards zero.
                reply({{"at", QJsonArray{qFloor(at.x() / twipsPerPixel), qFloor(at.y() / twipsPerPixel)}}});
                return;
            } else if (what == "look") {
                // Without this the picture could be taken before the last changes were painted.
                settle();
                reply(look());
                return;
            } else {
                throw std::runtime_error("unknown command " + what.toStdString());
            }
        } catch (const std::exception& e) {
            reply({{"error", QString::fromStdString(e.what())}});
            return;
        }
        // Once the answer is out, the next command may count on the effects of this one being
        // handled.
        settle();
        reply({});
    }

    /// Chooses an entry of the open menu, through its submenus; the picture's save dialog is
    /// answered with the name it offers, in the folder of the test's own.
    void choose(const QJsonArray& path, const Reply& reply) {
        // Needs a menu already open, as the "menu" command leaves it.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return reply({{"error", "no menu open"}});
        for (qsizetype k = 0; k < path.size(); ++k) {
            QAction* entry = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->text() == path[k].toString()) entry = a;
            }
            if (!entry) {
                // Closes the menu before the error goes out, so that it does not stay open over
                // the commands that follow.
                menu->close();
                return reply({{"error", "no entry " + path[k].toString()}});
            }
            // The key goes to the menu's active entry, so the entry is made active first. For a
            // path of two names, Right opens the first one's submenu and Return triggers the
            // second.
            menu->setActiveAction(entry);
            if (k + 1 < path.size()) {
                QTest::keyClick(menu, Qt::Key_Right);
                menu = entry->menu();
                continue;
            }
            QTest::keyClick(menu, Qt::Key_Return);
        }
        // Saving the picture opens a dialog, so the closing of the menu does not end that command;
        // it has its own wait below.
        if (path.last().toString() != QStringLiteral("Enregistrer l'image…")) {
            // Once the menu's loop has ended and what was chosen has run.
            when([] { return QApplication::activePopupWidget() == nullptr; },
                 [this] {
                     settle();
                     return QJsonObject{};
                 },
                 reply);
            return;
        }
        // Shared by both lambdas. It is empty until the dialog has been seen, and so also keeps
        // later polls from accepting twice.
        auto saved = std::make_shared<QString>();
        when([saved] {
                 auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                 if (dialog && saved->isEmpty()) {
                     *saved = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                     // `accept` is protected in QFileDialog but public in QDialog. The call is
                     // virtual, so the file dialog's own version still runs.
                     static_cast<QDialog*>(dialog)->accept();
                 }
                 // The dialog must have been accepted, no modal window may remain, and the file
                 // must exist; otherwise the answer could name a picture not yet written.
                 return !saved->isEmpty() && !QApplication::activeModalWidget() && QFileInfo::exists(QDir(pictureFolder()).filePath(*saved));
             },
             [saved] { return QJsonObject{{"saved", *saved}, {"png", QDir(pictureFolder()).filePath(*saved)}}; }, reply);
    }

    /// What shows: each frame of markers as the X server holds it, with the parts where two
    /// rasterisers may differ (round markers, slanted lines, labels), and every label's text
    /// as it was last painted.
    QJsonObject look() {
        FormWindow& w = window();
        const Form& f = screen();
        // One grab serves all the frames, which are cut out of it below, so they show the same
        // moment.
        const QImage shown = w.screen()->grabWindow(w.winId()).toImage();
        QJsonObject frames, labels;
        // Goes through the controls of one painter. Label texts always go into `labels`; the three
        // arrays are filled only where the caller passes them.
        auto describe = [&](const ContainerPainter& p, QJsonArray* rounds, QJsonArray* lines, QJsonArray* texts) {
            for (std::size_t i = 0; i < p.controls().size(); ++i) {
                const Look& look = p.controls()[i]->kind() == Kind::Label ? p.shown(i) : p.painted()[i];
                // The position in the form's whole list of controls serves as key, so labels that
                // share a name stay apart, as do those of different frames.
                const auto index = std::find_if(f.controls().begin(), f.controls().end(),
                                                [&](auto& c) { return c.get() == p.controls()[i]; }) - f.controls().begin();
                // Shapes with straight edges and those with a `stroke` are not listed as places
                // that may differ.
                if (const auto* s = std::get_if<ShapeLook>(&look); s && rounds && !straightEdged(s->shape) && s->stroke.empty()) {
                    rounds->append(QJsonObject{{"box", boxOf(s->box)}, {"shape", s->shape}, {"borderStyle", s->borderStyle},
                                               {"borderWidth", s->borderWidth}});
                } else if (const auto* l = std::get_if<LineLook>(&look); l && lines && straightLineFill(*l).empty()) {
                    // Reached only when `straightLineFill` gives nothing for the line, so lines it
                    // can fill are not listed.
                    lines->append(QJsonObject{{"ends", QJsonArray{l->from.x, l->from.y, l->to.x, l->to.y}}, {"width", l->width}});
                } else if (const auto* t = std::get_if<LabelLook>(&look)) {
                    const QString text = shownCaption(t->caption, t->font);
                    labels[QString::number(index)] = QJsonObject{{"name", QString::fromStdString(p.controls()[i]->name())}, {"text", text}};
                    if (texts) {
                        texts->append(QJsonObject{{"box", boxOf(t->box)}, {"clip", boxOf(t->clip)}, {"back", hex(t->backColor)},
                                                  {"fore", hex(t->foreColor)}, {"opaque", t->opaque}});
                    }
                }
            }
        };
        // Labels that lie on the window itself; they belong to no frame and need only their text.
        describe(w.painter(), nullptr, nullptr, nullptr);
        for (auto& c : f.controls()) {
            if (c->kind() != Kind::Frame || !c->visible()) continue;
            auto* frame = dynamic_cast<FrameWidget*>(w.widgetFor(*c));
            if (!frame) continue;
            QJsonArray rounds, lines, texts;
            describe(frame->painter(), &rounds, &lines, &texts);
            // A frame without a shape gets no picture, but its labels have already been recorded
            // by the call above.
            const bool markers = std::any_of(frame->painter().controls().begin(), frame->painter().controls().end(),
                                             [](const Control* k) { return k->kind() == Kind::Shape; });
            if (!markers) continue;
            // The grab is in device pixels while widget places are not. At a ratio of 2, a frame
            // at (10, 20) of 300 x 200 is cut at (20, 40), 600 x 400.
            const QRect place(frame->mapTo(&w, QPoint(0, 0)) * w.devicePixelRatio(), frame->size() * w.devicePixelRatio());
            // The count never goes back, so each picture has a file of its own and paths given in
            // earlier answers keep their contents.
            const QString path = QDir(folder_.path()).filePath(QStringLiteral("look-%1.png").arg(++looks_));
            shown.copy(place).save(path);
            // An open menu lies over the frame: the page's is drawn otherwise.
            QJsonArray menus;
            if (QWidget* menu = QApplication::activePopupWidget()) {
                // The menu's place is in global coordinates and is given relative to the frame, as
                // left, top, width and height.
                menus.append(QJsonArray{frame->mapFromGlobal(menu->geometry().topLeft()).x(),
                                        frame->mapFromGlobal(menu->geometry().topLeft()).y(), menu->width(), menu->height()});
            }
            frames[QString::fromStdString(c->name())] =
                QJsonObject{{"png", path}, {"rounds", rounds}, {"lines", lines}, {"labels", texts}, {"menus", menus}};
        }
        return {{"frames", frames}, {"labels", labels}};
    }

    // Must stay above `tk_`, which is built with it: members are constructed in the order they are
    // declared.
    QtPresenter presenter_;
    Toolkit tk_{programForms(), presenter_};
    Exposures exposures_;
    // Removed with the driver, so the pictures named in the answers must be read before the
    // program ends.
    QTemporaryDir folder_;
    QByteArray pending_;
    bool busy_ = false;
    bool closed_ = false;  // standard input has ended
    double now_ = 0;  // ms of the simulated clock
    int looks_ = 0;
};

}  // namespace
}  // namespace ondes::qt

int main(int argc, char** argv) {
    // Set before the QApplication, which picks its platform plugin as it is constructed. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ondes::qt::setUpApplication(app);
    // Declared after the application, which its notifier and widgets need, and so destroyed before
    // it. The loop below ends when `next` finds the input closed and no full line left.
    ondes::qt::Driver driver;
    return QApplication::exec();
}
