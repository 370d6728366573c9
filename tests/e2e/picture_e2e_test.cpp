// The frame's context menu on the real window: "Copier l'image" puts the frame's picture on
// the X clipboard, where another program (xclip) reads it as a PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "designs.h"
#include "xsession.h"

namespace ondes::e2e {
namespace {

using namespace std::chrono_literals;


// The PNG on the clipboard, read by xclip; empty when there is none.
std::string clipboardPng() {
    std::string png;
    if (FILE* p = popen("xclip -selection clipboard -t image/png -o 2>/dev/null", "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) png.append(buf, n);
        pclose(p);
    }
    return png;
}

unsigned be32(const std::string& s, std::size_t at) {
    unsigned v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

TEST(ContextMenu, CopierLImagePutsTheFrameOnTheClipboard) {
    if (std::system("command -v xclip >/dev/null") != 0) GTEST_SKIP() << "xclip is not installed";
    XSession x;
    Program ondes(program());
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 10s));
    const Geometry g = x.geometry(x.windowsTitled("propagation").front());
    std::this_thread::sleep_for(300ms);
    // Right click in the frame, above the string; the menu opens at the pointer.
    const int px = g.x + 300, py = g.y + 60;
    x.click(px, py, 3);
    ASSERT_TRUE(waitFor([&] { return x.pixel(px + 30, py + 10) != fromDesign(0x00FFFFC0); }, 3s)) << "no menu";
    std::this_thread::sleep_for(200ms);
    x.click(px + 30, py + 10);  // its first entry
    std::string png;
    ASSERT_TRUE(waitFor([&] { return (png = clipboardPng()).size() > 24; }, 5s)) << "nothing on the clipboard";
    ASSERT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(be32(png, 16), static_cast<unsigned>(pxOf(11760)));  // Form1's frame, 784 x 433
    EXPECT_EQ(be32(png, 20), static_cast<unsigned>(pxOf(6495)));
    EXPECT_TRUE(ondes.running());
    EXPECT_EQ(x.windowsTitled("propagation").size(), 1u);
}

}  // namespace
}  // namespace ondes::e2e
