// Times a program from its start until its first window is drawn, as the X server sees it, and
// reads what it costs in memory and shared objects once it is up.
//
//   startup_timer [--idle SECONDS] -- PROGRAM [ARGS...]     (DISPLAY names the server)
//
// Before the fork it asks the server for SubstructureNotify on the root window, so the server
// reports every new top-level window; each one gets a DAMAGE object at its CreateNotify, which
// reports every drawing into it. Nothing is polled: the timer sleeps in select() on the server's
// connection. One line on standard output, all times in milliseconds from the fork:
//
//   map_ms=.. first_draw_ms=.. last_draw_ms=.. draws=.. cpu_ms=.. vmhwm_kib=.. shared_objects=..
//   [idle_ticks=.. idle_seconds=..]
//
// last_draw_ms is the last drawing of the first burst after the map; the burst ends once no
// drawing has come for kQuietMs. With --idle, the program is then left alone for SECONDS and the
// CPU ticks it spends (utime + stime of /proc/PID/stat) are reported.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kQuietMs = 300;
constexpr double kGiveUpMs = 30000;

double NowMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const std::string &why)
{
    std::fprintf(stderr, "startup_timer: %s\n", why.c_str());
    std::exit(2);
}

// Waits until the connection has something to read or the time is up; true when it has.
bool WaitForServer(Display *display, double timeoutMs)
{
    if (XPending(display))
        return true;
    const int fd = ConnectionNumber(display);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval timeout {};
    const double clamped = timeoutMs < 0 ? 0 : timeoutMs;
    timeout.tv_sec = static_cast<time_t>(clamped / 1000);
    timeout.tv_usec = static_cast<suseconds_t>((clamped - double(timeout.tv_sec) * 1000) * 1000);
    return select(fd + 1, &readable, nullptr, nullptr, &timeout) > 0 && XPending(display);
}

std::optional<long> StatusKib(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return std::nullopt;
}

// Distinct shared objects mapped: every mapped file whose name has ".so" as a suffix or before a
// version (libQt6Core.so.6, ld-linux-x86-64.so.2); Qt's plugins count as well.
int SharedObjectCount(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> objects;
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        const std::size_t so = path.rfind(".so");
        if (so != std::string::npos && (so + 3 == path.size() || path[so + 3] == '.'))
            objects.insert(path);
    }
    return static_cast<int>(objects.size());
}

// CPU time of all the program's live threads in milliseconds, from the scheduler's own count
// (nanoseconds, unlike the 10 ms ticks of /proc/PID/stat): a figure that a busy machine disturbs
// less than the wall-clock ones.
double CpuMs(pid_t pid)
{
    const std::string taskDir = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR *tasks = opendir(taskDir.c_str())) {
        while (const dirent *task = readdir(tasks)) {
            if (task->d_name[0] == '.')
                continue;
            std::ifstream schedstat(taskDir + "/" + task->d_name + "/schedstat");
            double runNs = 0;
            if (schedstat >> runNs)
                total += runNs / 1e6;
        }
        closedir(tasks);
    }
    return total;
}

std::optional<long> CpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are fixed: utime is the 14th field.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            utime = std::stol(field);
        if (index == 15) {
            stime = std::stol(field);
            return utime + stime;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    int idleSeconds = 0;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string argument = argv[first];
        if (argument == "--") {
            ++first;
            break;
        }
        if (argument == "--idle" && first + 1 < argc)
            idleSeconds = std::atoi(argv[++first]);
        else
            Fail("usage: startup_timer [--idle SECONDS] -- PROGRAM [ARGS...]");
    }
    if (first >= argc)
        Fail("usage: startup_timer [--idle SECONDS] -- PROGRAM [ARGS...]");

    Display *display = XOpenDisplay(nullptr);
    if (!display)
        Fail("cannot open the display named by DISPLAY");
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        Fail("the X server has no DAMAGE extension");
    int major = 1;
    int minor = 1;
    XDamageQueryVersion(display, &major, &minor);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0)
        Fail("fork failed");
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::perror("startup_timer: exec");
        _exit(127);
    }

    Window mapped = 0;
    double mapMs = -1;
    double firstDrawMs = -1;
    double lastDrawMs = -1;
    int draws = 0;
    for (;;) {
        const double now = NowMs() - start;
        double wait = kGiveUpMs - now;
        if (lastDrawMs >= 0)
            wait = lastDrawMs + kQuietMs - now;
        if (wait <= 0)
            break;
        if (!WaitForServer(display, wait))
            continue;
        XEvent event;
        XNextEvent(display, &event);
        const double at = NowMs() - start;
        if (event.type == CreateNotify
            && event.xcreatewindow.parent == DefaultRootWindow(display)) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            XFlush(display);
        } else if (event.type == MapNotify && !mapped && !event.xmap.override_redirect) {
            mapped = event.xmap.window;
            mapMs = at;
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto &notify = reinterpret_cast<const XDamageNotifyEvent &>(event);
            if (mapped && notify.drawable == mapped) {
                if (firstDrawMs < 0)
                    firstDrawMs = at;
                lastDrawMs = at;
                ++draws;
            }
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            Fail("the program ended before its window was drawn");
    }
    if (firstDrawMs < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        Fail("no window was drawn within 30 s");
    }

    const long vmhwm = StatusKib(pid, "VmHWM").value_or(-1);
    const int sharedObjects = SharedObjectCount(pid);
    std::printf("map_ms=%.2f first_draw_ms=%.2f last_draw_ms=%.2f draws=%d cpu_ms=%.2f "
                "vmhwm_kib=%ld shared_objects=%d",
        mapMs, firstDrawMs, lastDrawMs, draws, CpuMs(pid), vmhwm, sharedObjects);
    if (idleSeconds > 0) {
        const long before = CpuTicks(pid).value_or(-1);
        // Drawings while idle are counted too: a drawing is work the program did unasked.
        int idleDraws = 0;
        const double idleEnd = NowMs() + idleSeconds * 1000.0;
        for (double left = idleSeconds * 1000.0; left > 0; left = idleEnd - NowMs()) {
            if (!WaitForServer(display, left))
                continue;
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify)
                ++idleDraws;
        }
        const long after = CpuTicks(pid).value_or(-1);
        std::printf(" idle_seconds=%d idle_ticks=%ld idle_draws=%d", idleSeconds, after - before,
            idleDraws);
    }
    std::printf("\n");
    std::fflush(stdout);

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // The server frees the DAMAGE objects with the windows and the connection.
    XCloseDisplay(display);
    return 0;
}
