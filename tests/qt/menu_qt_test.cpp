// The menu in a real window: maximized, its entries as radio buttons of one group, and the
// screens it opens in front of it.
#include <QRadioButton>
#include <QScreen>

#include "context_menu.h"
#include "experiments/menu.h"
#include "experiments/propagation/form1.h"
#include "qt_fixture.h"

namespace ondes::qt {
namespace {

struct MenuWindow : QtFixture {
    menu& m = toMenu();
    menu& toMenu() {
        auto& f = open<Form1>("Form1");
        press(*f.Cmd_menu);
        auto* found = dynamic_cast<menu*>(tk.find("menu"));
        EXPECT_NE(found, nullptr);
        settle(*found);
        return *found;
    }
    QRadioButton* radio(const OptionButton* o) { return qobject_cast<QRadioButton*>(window(m).widgetFor(*o)); }
};

TEST_F(MenuWindow, IsMaximizedOverTheDisplay) {
    FormWindow& w = window(m);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QString("Menu"));
    EXPECT_TRUE(w.isMaximized());
    EXPECT_TRUE(w.frameGeometry().contains(w.screen()->availableGeometry()));
    EXPECT_TRUE(tk.find("Form1") == nullptr);
}

TEST_F(MenuWindow, EntriesShowTheirCaptionsInTheirFontAndTabOrder) {
    const OptionButton* inTabOrder[] = {m.Option1, m.Option2, m.Option3, m.Option4, m.Option5, m.Option7,
                                        m.Option6, m.Option8, m.Option9, m.Option10, m.Option11};
    for (const OptionButton* o : inTabOrder) {
        SCOPED_TRACE(o->name());
        QRadioButton* r = radio(o);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->text(), QString::fromStdString(o->design().caption));
        EXPECT_EQ(r->font().pixelSize(), 21);  // 15.75 points
        EXPECT_TRUE(r->font().bold());
        EXPECT_FALSE(r->isChecked());
    }
    // Tab goes through the entries in the design's order, starting from the heading.
    for (std::size_t k = 0; k + 1 < std::size(inTabOrder); ++k) {
        EXPECT_EQ(radio(inTabOrder[k])->nextInFocusChain(), radio(inTabOrder[k + 1])) << inTabOrder[k]->name();
    }
}

TEST_F(MenuWindow, AnEntryOpensItsScreenInFrontAndReturningKeepsTheEntry) {
    QTest::mouseClick(radio(m.Option7), Qt::LeftButton);
    auto* f = dynamic_cast<Form1*>(tk.find("Form1"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(window(*f).isVisible());
    EXPECT_TRUE(window(m).isVisible());  // beneath
    EXPECT_TRUE(radio(m.Option7)->isChecked());
    press(*f->Cmd_menu);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tk.loaded().size(), 1u);
    EXPECT_TRUE(m.Option7->value());
    EXPECT_TRUE(radio(m.Option7)->isChecked());
    // The heading is selectable but opens nothing; a press right of its short text counts.
    QTest::mouseClick(radio(m.Option1), Qt::LeftButton, {}, QPoint(radio(m.Option1)->width() - 10, 10));
    EXPECT_TRUE(m.Option1->value());
    EXPECT_FALSE(radio(m.Option7)->isChecked());
    EXPECT_EQ(tk.loaded().size(), 1u);
}

// A right click where the window system puts it: on the deepest widget under the pointer, from
// which Qt hands it up to the window while none takes it.
void rightClickAt(FormWindow& w, QPoint at) {
    QWidget* under = w.childAt(at);
    QWidget* target = under ? under : &w;
    QContextMenuEvent right(QContextMenuEvent::Mouse, target->mapFrom(&w, at), w.mapToGlobal(at));
    QApplication::sendEvent(target, &right);
}

// On the background, the form's or its frame's, a menu of "Laboratoire", which opens the
// laboratory over the menu; on an entry, nothing: the entry is not chosen and nothing opens.
TEST_F(MenuWindow, ARightClickOnTheBackgroundOffersTheLaboratoryAndOnAnEntryNothing) {
    FormWindow& w = window(m);
    QWidget* frame = w.widgetFor(*m.Frame1);
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* where;
        QPoint at;  // in the window
        bool menu;
    };
    const Case cases[] = {
        {"left of the frame", frame->mapTo(&w, QPoint(-20, frame->height() / 2)), true},
        // Right of "Ebranlement"'s box (480 + 6615 twips of 10700), above the next entry.
        {"the frame's, right of an entry", frame->mapTo(&w, QPoint(frame->width() * 9000 / 10700, frame->height() * 1000 / 7215)), true},
        {"an entry", radio(m.Option7)->mapTo(&w, radio(m.Option7)->rect().center()), false},
        {"the heading", radio(m.Option1)->mapTo(&w, QPoint(8, radio(m.Option1)->height() / 2)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QStringList offered;
        bool opened = false;
        // A menu runs its own loop until it closes: this chooses in it, or closes one that
        // should not have opened.
        QTimer watch;
        watch.setSingleShot(true);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            opened = true;
            for (QAction* a : menu->actions()) offered << a->text();
            if (c.menu) {
                choose(*menu, QStringLiteral("Laboratoire"));
            } else {
                menu->close();
            }
        });
        watch.start(50);
        rightClickAt(w, c.at);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(opened, c.menu);
        Form* lab = tk.find(laboratoryScreen);
        if (!c.menu) {
            EXPECT_EQ(lab, nullptr);
            EXPECT_EQ(tk.loaded().size(), 1u);
            EXPECT_FALSE(m.Option7->value());
            continue;
        }
        EXPECT_EQ(offered, QStringList{QStringLiteral("Laboratoire")});
        ASSERT_NE(lab, nullptr);
        settle(*lab);
        EXPECT_TRUE(window(*lab).isVisible());
        EXPECT_TRUE(w.isVisible());  // beneath
        press(ScreenSession::control(*lab, "fin_cmd"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(tk.loaded().size(), 1u);
    }
}

TEST_F(MenuWindow, SortieDuProgrammeEndsIt) {
    QTest::mouseClick(radio(m.Option5), Qt::LeftButton);
    EXPECT_TRUE(tk.ended());
}

}  // namespace
}  // namespace ondes::qt
