// --agrandir on a Wayland compositor, with no X display at all: weston on its headless backend
// as a 1920 x 1080 output, the program on Qt's Wayland platform, and the output's picture as a
// person would see it, taken by weston's own screenshooter. The transverse-wave screen's frame
// is measured there: at the design size without --agrandir, 1.8 times it with.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A child process with its own environment; killed, by its pid, when it goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& dir) {
        pid_ = fork();
        if (pid_ != 0) return;
        if (chdir(dir.c_str()) != 0) _exit(127);
        std::vector<char*> args, environment;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const auto& e : env) environment.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        environment.push_back(nullptr);
        execvpe(args[0], args.data(), environment.data());
        _exit(127);
    }
    ~Child() {
        if (pid_ <= 0) return;
        if (!exited_) kill(pid_, SIGTERM);
        int status = 0;
        for (int n = 0; n < 50 && !exited_; ++n) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) exited_ = true;
            else std::this_thread::sleep_for(20ms);
        }
        if (!exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    /// Its exit status, once it has ended by itself.
    std::optional<int> exited() {
        int status = 0;
        if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return exited_ ? std::optional<int>(status_) : std::nullopt;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

template <class F>
bool waitFor(F ready, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return ready();
}

// weston on a headless output of its own: its own runtime directory and socket.
struct Compositor {
    fs::path dir;
    std::string socket;
    std::optional<Child> weston;

    Compositor() {
        char name[] = "/tmp/ondes-wayland-XXXXXX";
        dir = mkdtemp(name);  // mode 700, as a runtime directory must be
        socket = "ondes-test-" + std::to_string(getpid());
        // No panel: the output is all the windows'.
        std::FILE* ini = std::fopen((dir / "weston.ini").c_str(), "w");
        std::fputs("[shell]\npanel-position=none\n[core]\nidle-time=0\n", ini);
        std::fclose(ini);
        weston.emplace(std::vector<std::string>{"weston", "--backend=headless-backend.so", "--width=1920", "--height=1080",
                                                "--use-pixman", "--debug", "--idle-time=0", "--socket=" + socket,
                                                "--config=" + (dir / "weston.ini").string()},
                       environment(), dir);
    }
    ~Compositor() {
        weston.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    bool up() const { return fs::exists(dir / socket); }
    // A client's environment: this compositor, and no X display to fall back on.
    std::vector<std::string> environment() const {
        std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.string(), "WAYLAND_DISPLAY=" + socket, "QT_QPA_PLATFORM=wayland",
                                     "HOME=" + dir.string(), "LANG=C.UTF-8"};
        if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
        return env;
    }
    // The output as it is shown now.
    QImage picture() const {
        for (const auto& f : fs::directory_iterator(dir)) {
            if (f.path().extension() == ".png") fs::remove(f.path());
        }
        {
            Child shooter({"weston-screenshooter"}, environment(), dir);
            waitFor([&] { return shooter.exited().has_value(); }, 5s);
        }
        for (const auto& f : fs::directory_iterator(dir)) {
            if (f.path().extension() == ".png") return QImage(QString::fromStdString(f.path().string()));
        }
        return {};
    }
};

const char* program() {
    const char* bin = std::getenv("ONDES_BIN");
    return bin ? bin : "./ondes";
}

// The bounding box of the pixels of this colour.
QRect areaOf(const QImage& img, QRgb colour) {
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

constexpr QRgb lightCyan = 0xC0FFFF;
const QSize frameDesign(11760 / 15, 433);  // Frame1, 11760 x 6495 twips

QRect frameShown(Compositor& c, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program()};
    argv.insert(argv.end(), args.begin(), args.end());
    Child ondes(argv, c.environment(), c.dir);
    QRect frame;
    // Shown once its frame stands still at some size: the same in two pictures in a row.
    waitFor([&] {
        const QRect now = areaOf(c.picture(), lightCyan);
        const bool still = !now.isEmpty() && now == frame;
        frame = now;
        return still;
    }, 15s);
    EXPECT_FALSE(ondes.exited().has_value()) << "the program ended";
    return frame;
}

TEST(Wayland, AgrandirFitsTheDesignsToTheOutput) {
    Compositor c;
    ASSERT_TRUE(waitFor([&] { return c.up(); }, 10s)) << "weston did not start";
    const QRect design = frameShown(c, {});
    // Inside its border, a few pixels each side.
    EXPECT_NEAR(design.width(), frameDesign.width(), 6);
    EXPECT_NEAR(design.height(), frameDesign.height(), 6);
    const QRect enlarged = frameShown(c, {"--agrandir"});
    const double scale = 1080.0 / 600;  // 1.8: the height fills, the width keeps the design's shape
    EXPECT_NEAR(double(enlarged.width()) / design.width(), scale, 0.01);
    EXPECT_NEAR(double(enlarged.height()) / design.height(), scale, 0.01);
}

}  // namespace
