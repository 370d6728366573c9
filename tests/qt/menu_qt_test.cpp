// The menu in a real window: maximized, its entries as radio buttons of one group, and the
// screens it opens in front of it.
#include <QRadioButton>
#include <QScreen>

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

TEST_F(MenuWindow, SortieDuProgrammeEndsIt) {
    QTest::mouseClick(radio(m.Option5), Qt::LeftButton);
    EXPECT_TRUE(tk.ended());
}

}  // namespace
}  // namespace ondes::qt
