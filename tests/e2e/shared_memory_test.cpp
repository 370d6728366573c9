// The memory the program shares with the X server, seen from outside as a user of a sandbox
// or a container would meet it. Run in an IPC namespace of their own (own_ipc_namespace.sh),
// with the X server, so that no other process's System V segment is in sight:
// - the program in yet another IPC namespace, whose System V ids mean nothing to the server,
//   draws its own frame, not a segment of the server's side that has the same id;
// - with QT_XCB_NO_MITSHM set, as for Qt itself, it shares no memory with the server at all;
// - it makes no System V segment at any moment, not even one freed at once (as Qt's probe of
//   MIT-SHM at its connection would), so that a kill -9 at any moment leaves none.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "designs.h"
#include "xsession.h"

namespace ondes::e2e {
namespace {

using namespace std::chrono_literals;

const Rgb green = fromDesign(0x0000FF00), lightCyan = fromDesign(0x00FFFFC0), planted{255, 0, 255};

// The System V segments of this IPC namespace, by id.
std::set<long> segments() {
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // the heading
    std::set<long> ids;
    long key = 0, id = 0;
    while (table >> key >> id) {
        ids.insert(id);
        std::getline(table, line);
    }
    return ids;
}

// The start-up screen has drawn its row of markers on its frame's light cyan.
bool rowShown(const XSession& x) {
    const int cx = pxOf(100 + 147 * 10 + 67.5), cy = pxOf(2747.5 + 67.5);
    return !x.windowsTitled("propagation").empty() && x.pixel(cx, cy) == green && x.pixel(cx, cy - 20) == lightCyan;
}

// Its memory shared with the X server: System V segments, memfds, POSIX shared memory.
int sharedMappings(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);) {
        for (const char* kind : {"/SYSV", "/memfd:", "/dev/shm/"}) n += line.find(kind) != std::string::npos;
    }
    return n;
}

// Segments on the server's side, filled with magenta stripes, at the ids that a program's
// first two segments of its own get in a fresh IPC namespace (the second after a probe of
// one, freed at once): the ids a server that attaches by id would take.
struct PlantedSegments {
    std::vector<int> ids;
    PlantedSegments() {
        const std::size_t size = 16 << 20;
        for (const int expected : {0, 1}) {
            const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
            EXPECT_EQ(id, expected) << "the test needs an IPC namespace of its own (own_ipc_namespace.sh)";
            if (id < 0) continue;
            ids.push_back(id);
            auto* p = static_cast<unsigned char*>(shmat(id, nullptr, 0));
            for (std::size_t row = 0; row < size / 4096; ++row) {
                auto* pixels = reinterpret_cast<std::uint32_t*>(p + row * 4096);
                for (int i = 0; i < 1024; ++i) pixels[i] = row % 8 < 4 ? 0x00FF00FF : 0x00000000;
            }
            shmdt(p);
        }
    }
    ~PlantedSegments() {
        for (const int id : ids) shmctl(id, IPC_RMID, nullptr);
    }
};

// How many System V segments were made in this namespace since the last look, including
// those already freed: Linux hands out a namespace's ids in turn, not the lowest free one,
// so the id of a segment made (and freed) now says how many came since the last one.
class SegmentsMade {
public:
    SegmentsMade() : last_(make()) {}
    // The ids go on in turn at all, or nothing can be told.
    bool countable() {
        const int next = make();
        const bool inTurn = next == last_ + 1;
        last_ = next;
        return inTurn;
    }
    int since() {
        const int next = make();
        const int made = next - last_ - 1;
        last_ = next;
        return made;
    }

private:
    static int make() {
        const int id = shmget(IPC_PRIVATE, 1, IPC_CREAT | 0600);
        shmctl(id, IPC_RMID, nullptr);
        return id;
    }
    int last_;
};

TEST(SharedMemory, AProgramInAnotherIpcNamespaceDrawsItsOwnFrame) {
    PlantedSegments segments;
    XSession x;
    Program ondes("/usr/bin/unshare", {"--ipc", program()});
    ASSERT_TRUE(waitFor([&] { return rowShown(x); }, 10s));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(x.count({0, 0, x.screenWidth(), x.screenHeight()}, planted), 0) << "the frame shows the server's segment";
    EXPECT_TRUE(rowShown(x));
    EXPECT_TRUE(ondes.running());
}

TEST(SharedMemory, QtXcbNoMitshmSharesNothingWithTheServer) {
    XSession x;
    for (const bool noMitshm : {false, true}) {
        SCOPED_TRACE(noMitshm ? "QT_XCB_NO_MITSHM=1" : "by default");
        if (noMitshm) setenv("QT_XCB_NO_MITSHM", "1", 1);
        Program ondes(program());
        unsetenv("QT_XCB_NO_MITSHM");
        ASSERT_TRUE(waitFor([&] { return rowShown(x); }, 10s));
        // Departure: frames are painted and handed over while it runs.
        const Geometry g = x.geometry(x.windowsTitled("propagation").front());
        x.click(g.x + pxOf(600 + 1215 / 2), g.y + pxOf(buttonTop + buttonHeight / 2));
        std::this_thread::sleep_for(300ms);
        if (noMitshm) {
            EXPECT_EQ(sharedMappings(ondes.pid()), 0);
        } else {
            EXPECT_GE(sharedMappings(ondes.pid()), 1);  // the check sees what there is
        }
        EXPECT_TRUE(rowShown(x) || ondes.running());
    }
}

TEST(SharedMemory, NoSystemVSegmentWhileItRunsNorAfterAKill) {
    XSession x;
    ASSERT_TRUE(segments().empty()) << "the test needs an IPC namespace of its own (own_ipc_namespace.sh)";
    SegmentsMade made;
    ASSERT_TRUE(made.countable()) << "this kernel hands out System V ids otherwise: a freed segment goes unseen";
    // Killed a moment after its start, then once it shows, then while its wave runs.
    for (const auto after : {0ms, 10ms, 30ms, 60ms, 100ms, 200ms}) {
        SCOPED_TRACE(std::to_string(after.count()) + " ms after its start");
        Program ondes(program());
        std::this_thread::sleep_for(after);
        EXPECT_EQ(segments(), std::set<long>{});
        kill(ondes.pid(), SIGKILL);
        ondes.waitExit(5s);
        EXPECT_EQ(segments(), std::set<long>{});
        EXPECT_EQ(made.since(), 0);
    }
    Program ondes(program());
    ASSERT_TRUE(waitFor([&] { return rowShown(x); }, 10s));
    EXPECT_EQ(segments(), std::set<long>{});
    EXPECT_EQ(made.since(), 0) << "while it started";
    const Geometry g = x.geometry(x.windowsTitled("propagation").front());
    x.click(g.x + pxOf(600 + 1215 / 2), g.y + pxOf(buttonTop + buttonHeight / 2));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(segments(), std::set<long>{});
    kill(ondes.pid(), SIGKILL);
    ondes.waitExit(5s);
    EXPECT_EQ(segments(), std::set<long>{});
    EXPECT_EQ(made.since(), 0) << "while it ran";
}

}  // namespace
}  // namespace ondes::e2e
