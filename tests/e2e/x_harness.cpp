/*
 * Runs programs under test as child processes on a private Xvfb display, sends them fake input and
 * reads back their windows, titles and pixels. XServer comes first: its display name goes to
 * Program, and its connection to the window, Shot and input functions. What has to be waited for
 * goes through wait_until, which polls a condition against a monotonic deadline. X errors are
 * ignored for the whole process, so a window that vanishes in the middle of a query shows up as a
 * failed call and not as the end of the test run.
 */
#include "tests/e2e/x_harness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

std::string to_string(const Rgb &c) {
    // Three ints of at most 11 characters, the punctuation and the final zero need 40 bytes, so
    // nothing is cut off.
    char buf[48];
    snprintf(buf, sizeof(buf), "(%d, %d, %d)", c.r, c.g, c.b);
    return buf;
}

// Components must lie in 0..63. The top two bits are repeated at the bottom so that the range is
// filled: 0 gives 0, 32 gives 128 | 2 = 130, and 63 gives 252 | 3 = 255.
Rgb palette_rgb(int r63, int g63, int b63) {
    // The 8-bit window widens each 6-bit component as the X driver does.
    auto scale = [](int v) { return (v << 2) | (v >> 4); };
    return Rgb{scale(r63), scale(g63), scale(b63)};
}

void sleep_ms(int ms) {
    struct timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000L};
    // A signal can cut nanosleep short; it then leaves the remaining time in ts, and the loop
    // sleeps on for just that. ms must not be negative.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

long long now_ms(void) {
    struct timespec ts;
    // The monotonic clock does not jump when the wall clock is set, so deadlines built on it hold.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

bool wait_until(const std::function<bool()> &ready, int timeout_ms, int interval_ms) {
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        // The condition is asked before the clock is looked at, so a timeout of 0 still asks
        // exactly once; Program::running relies on this. The wait can overrun by one interval plus
        // the time ready itself takes.
        if (ready())
            return true;
        if (now_ms() >= deadline)
            return false;
        sleep_ms(interval_ms);
    }
}

// Xlib's default handler ends the process on an X error. With this one the failing call just
// returns its failure value, which the window functions below test for.
static int ignore_x_errors(Display *, XErrorEvent *) {
    return 0;
}

// Starts Xvfb in a child and learns its display number through a pipe. Each way of failing leaves
// dpy_ null, which is what ok() reports.
XServer::XServer(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        char fd_text[16], screen[32];
        // The write end stays open across the exec, so Xvfb can be told its number as text.
        snprintf(fd_text, sizeof(fd_text), "%d", fds[1]);
        snprintf(screen, sizeof(screen), "%dx%dx24", width, height);
        // With -displayfd the server picks a free display number itself and writes it, followed by
        // a newline, once it is ready. Test runs side by side therefore need not agree on numbers.
        execlp("Xvfb", "Xvfb", "-displayfd", fd_text, "-screen", "0", screen, "-nolisten", "tcp",
               "-noreset", (char *)nullptr);
        // _exit skips the exit handlers and stdio buffers copied from the parent, which must not
        // run or be flushed twice.
        _exit(127);
    }
    // The parent must drop its copy of the write end. Otherwise read would not report the end of
    // file when Xvfb dies early, and the loop would use up its 20 seconds.
    close(fds[1]);
    char buf[32] = {0};
    size_t got = 0;
    long long deadline = now_ms() + 20000;
    // A blocking read could sit past the deadline; now an empty pipe gives an error and the loop
    // naps for 10 ms.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (now_ms() < deadline && got < sizeof(buf) - 1) {
        ssize_t n = read(fds[0], buf + got, sizeof(buf) - 1 - got);
        if (n > 0) {
            got += (size_t)n;
            if (memchr(buf, '\n', got))
                break;
        } else if (n == 0) {
            break;
        } else {
            sleep_ms(10);
        }
    }
    close(fds[0]);
    // Without the newline the number may be cut short, so it is not used.
    if (!memchr(buf, '\n', got))
        return;
    name_ = std::string(":") + std::to_string(atoi(buf));
    XSetErrorHandler(ignore_x_errors);
    dpy_ = XOpenDisplay(name_.c_str());
}

XServer::~XServer() {
    // The connection is closed while the server still lives, because Xlib ends the process when it
    // finds a connection broken.
    if (dpy_)
        XCloseDisplay(dpy_);
    // The test for a positive pid matters: kill with -1, the value after a failed fork, would
    // signal every process it may reach. waitpid then reaps the child.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status;
        waitpid(pid_, &status, 0);
    }
}

static int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

Workdir::Workdir(bool with_resources) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array. On failure
    // path_ stays empty and the destructor removes nothing.
    char templ[] = "/tmp/zarvo-e2e-XXXXXX";
    if (mkdtemp(templ))
        path_ = templ;
    if (with_resources) {
        copy_in(std::string(ZARVO_RUN_DIR) + "/zarvo.dat", "zarvo.dat");
        copy_in(std::string(ZARVO_RUN_DIR) + "/avatar_editor.txt", "avatar_editor.txt");
    }
}

Workdir::~Workdir() {
    // FTW_DEPTH visits the contents before their directory, so remove finds each directory empty.
    // FTW_PHYS does not follow symbolic links, so a link is deleted and its target outside the
    // tree is left alone.
    if (!path_.empty())
        nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

bool Workdir::exists(const std::string &name) const {
    return access(file(name).c_str(), F_OK) == 0;
}

void Workdir::copy_in(const std::string &from, const std::string &name) const {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(file(name), std::ios::binary);
    out << in.rdbuf();
}

std::string Workdir::copy_program_in(const std::string &from, const std::string &name) const {
    copy_in(from, name);
    // A newly created output file has no execute permission, and execv would refuse it.
    chmod(file(name).c_str(), 0755);
    return file(name);
}

// Reads to the end of the stream without asking for a size, which suits /proc files, whose
// reported size is 0. A file that cannot be opened gives an empty string.
static std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// In a forked child: runs binary with args, or ends the child with 127.
[[noreturn]] static void exec_program(const std::string &binary,
                                      const std::vector<std::string> &args) {
    // The pointers borrow from binary and args, which outlive the exec call. The list has to end
    // in a null pointer, and binary doubles as the program's own name.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(binary.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

// Sends the output to files and not pipes, so a child that prints a lot cannot block on a full
// pipe while the parent only polls for its end. workdir must be absolute, because the child opens
// these paths after its chdir. Failures in the child come back as ordinary statuses: 126 for the
// setup, 127 for the exec.
bool run_to_end(const std::string &binary, const std::vector<std::string> &args,
                const std::string &workdir, Finished *result, int timeout_ms) {
    std::string out_path = workdir + "/.run-out", err_path = workdir + "/.run-err";
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (chdir(workdir.c_str()) != 0)
            _exit(126);
        unsetenv("DISPLAY");
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0)
            _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        exec_program(binary, args);
    }
    int raw = 0;
    // waitpid with WNOHANG returns the pid once, at the moment it reaps the child. After a timeout
    // the child is killed and reaped here, and result is left untouched.
    if (!wait_until([&] { return waitpid(pid, &raw, WNOHANG) == pid; }, timeout_ms, 10)) {
        kill(pid, SIGKILL);
        waitpid(pid, &raw, 0);
        return false;
    }
    // An exit with 3 gives 3; an end by signal 11 gives -11, so the two cannot be confused.
    result->status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    result->out = read_file(out_path);
    result->err = read_file(err_path);
    remove(out_path.c_str());
    remove(err_path.c_str());
    return true;
}

double process_cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may itself hold spaces or a ')', so fields are counted from the last
    // one. A process that is gone gives empty text and thus -1.
    size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Skipping ") " lands on the state, which is field 3, hence the loop's start. Fields 14 and 15
    // are user and system time in clock ticks: 250 and 50 ticks at 100 a second make 3.0 seconds.
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; i++) {
        if (i == 14)
            utime = std::stoull(f);
        if (i == 15)
            stime = std::stoull(f);
    }
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

// Adds up the counters of the threads listed at this moment. A thread that has ended is no longer
// listed, so its switches drop out of later totals.
long long process_wakeups(pid_t pid) {
    std::string base = "/proc/" + std::to_string(pid) + "/task";
    DIR *tasks = opendir(base.c_str());
    if (!tasks)
        return -1;
    long long total = 0;
    while (struct dirent *e = readdir(tasks)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        std::ifstream in(base + "/" + e->d_name + "/status");
        std::string line;
        // rfind with position 0 tests for a prefix only. atoll skips the blank after the colon.
        while (std::getline(in, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += atoll(line.c_str() + line.find(':') + 1);
    }
    closedir(tasks);
    return total;
}

std::vector<std::string> child_command_lines(pid_t parent) {
    std::vector<std::string> lines;
    DIR *proc = opendir("/proc");
    if (!proc)
        return lines;
    while (struct dirent *e = readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        std::string stat = read_file(std::string("/proc/") + e->d_name + "/stat");
        // pid (name) state ppid ...: the name may hold spaces, so look after ')'.
        size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        int ppid = 0;
        char state = 0;
        // Only direct children match. The state is parsed just to reach the parent's pid, so a
        // child that has ended but is not yet reaped is listed too, with an empty command line.
        if (sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            lines.push_back(read_file(std::string("/proc/") + e->d_name + "/cmdline"));
    }
    closedir(proc);
    return lines;
}

// The child sets the defaults first and env after them, so an entry in env wins, even over
// DISPLAY. As in run_to_end, workdir must be absolute and a failed start shows as status 126 or
// 127.
Program::Program(const XServer &server, const std::string &workdir, const std::string &binary,
                 const std::vector<std::string> &args,
                 const std::vector<std::pair<std::string, std::string>> &env) {
    err_path_ = workdir + "/.stderr";
    pid_ = fork();
    if (pid_ == 0) {
        if (chdir(workdir.c_str()) != 0)
            _exit(126);
        setenv("DISPLAY", server.name().c_str(), 1);
        setenv("XDG_STATE_HOME", (workdir + "/.state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (workdir + "/.config").c_str(), 1);
        for (const auto &e : env)
            setenv(e.first.c_str(), e.second.c_str(), 1);
        int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0)
            dup2(err, 2);
        exec_program(binary, args);
    }
}

Program::~Program() {
    // Once the child has been reaped its pid may belong to another process, so exited_ must keep
    // kill away from it.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        int status;
        waitpid(pid_, &status, 0);
    }
}

bool Program::wait_exit(int timeout_ms, int *status) {
    auto ended = [&] {
        int raw;
        // The kernel hands out the status only once, so it is stored here, and later calls answer
        // from exited_ and exit_status_.
        if (!exited_ && waitpid(pid_, &raw, WNOHANG) == pid_) {
            exited_ = true;
            exit_status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
        }
        return exited_;
    };
    if (!wait_until(ended, timeout_ms, 10))
        return false;
    if (status)
        *status = exit_status_;
    return true;
}

// A zero timeout makes this a single look. It can reap the child, in which case the status stays
// available to wait_exit.
bool Program::running() {
    return !wait_exit(0, nullptr);
}

std::string Program::stderr_text() const {
    std::ifstream in(err_path_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string window_title(Display *dpy, Window w) {
    std::string title;
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom net_name = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    // Prefers the UTF-8 title. The length counts 4-byte units, so up to 16384 bytes are read. An
    // absent or empty title falls through to the older WM_NAME below.
    if (XGetWindowProperty(dpy, w, net_name, 0, 4096, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign((const char *)data, count);
        XFree(data);
        if (!title.empty())
            return title;
    }
    char *name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Lists a parent before its children and goes three levels below the root: calls run at depth 0, 1
// and 2. That also finds a titled window nested inside another. A window that vanishes meanwhile
// is skipped.
static void collect_windows(Display *dpy, Window w, int depth, std::vector<Window> *out) {
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
        return;
    for (unsigned int i = 0; i < n; i++) {
        out->push_back(children[i]);
        if (depth < 2)
            collect_windows(dpy, children[i], depth + 1, out);
    }
    if (children)
        XFree(children);
}

std::vector<std::string> window_titles(Display *dpy) {
    std::vector<Window> all;
    collect_windows(dpy, DefaultRootWindow(dpy), 0, &all);
    std::vector<std::string> titles;
    for (Window w : all) {
        XWindowAttributes attr;
        // IsViewable means that the window and all its ancestors are mapped.
        if (!XGetWindowAttributes(dpy, w, &attr) || attr.map_state != IsViewable)
            continue;
        std::string t = window_title(dpy, w);
        if (!t.empty())
            titles.push_back(t);
    }
    return titles;
}

// A shown window whose title passes the test, looked for until the time is up.
static Window find_titled(Display *dpy, const std::function<bool(const std::string &)> &wanted,
                          int timeout_ms, Window except) {
    Window found = 0;
    wait_until(
        [&] {
            // The tree is listed afresh on each round, since windows come and go during the wait.
            // The first match in list order wins, and an except of 0 excludes nothing.
            std::vector<Window> all;
            collect_windows(dpy, DefaultRootWindow(dpy), 0, &all);
            for (Window w : all) {
                XWindowAttributes attr;
                if (w != except && XGetWindowAttributes(dpy, w, &attr) &&
                    attr.map_state == IsViewable && wanted(window_title(dpy, w))) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        timeout_ms, 20);
    return found;
}

// A title shorter than the prefix does not match. An empty prefix matches any shown window, even
// one without a title.
Window find_window(Display *dpy, const std::string &title_prefix, int timeout_ms, Window except) {
    return find_titled(
        dpy,
        [&](const std::string &t) { return t.compare(0, title_prefix.size(), title_prefix) == 0; },
        timeout_ms, except);
}

Window find_window_ending(Display *dpy, const std::string &title_end, int timeout_ms,
                          Window except) {
    return find_titled(
        dpy,
        [&](const std::string &t) {
            // The size test must come first: the unsigned subtraction would wrap for a shorter
            // title, and compare would throw. For 12 characters and an ending of 4, the comparison
            // starts at 8.
            return t.size() >= title_end.size() &&
                   t.compare(t.size() - title_end.size(), title_end.size(), title_end) == 0;
        },
        timeout_ms, except);
}

bool window_exists(Display *dpy, Window w) {
    XWindowAttributes attr;
    XSync(dpy, False);
    return XGetWindowAttributes(dpy, w, &attr) != 0;
}

// Both sizes are 0 when the window is gone, which Shot takes as a sign not to ask for an image.
void window_size(Display *dpy, Window w, int *width, int *height) {
    XWindowAttributes attr;
    *width = *height = 0;
    if (XGetWindowAttributes(dpy, w, &attr)) {
        *width = attr.width;
        *height = attr.height;
    }
}

Shot::Shot(Display *dpy, Window w) {
    int width, height;
    window_size(dpy, w, &width, &height);
    if (width > 0 && height > 0)
        img_ = XGetImage(dpy, w, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
}

// Takes a full shot first, then replaces it with one pixel per block. A scale of 1 or less keeps
// the full shot, and crisp_ stays true.
Shot::Shot(Display *dpy, Window w, int scale) : Shot(dpy, w) {
    if (!img_ || scale <= 1)
        return;
    XImage *full = img_;
    int width = full->width / scale, height = full->height / scale;
    // XCreateImage allocates only the structure and works out bytes_per_line. The pixels must come
    // from malloc because XDestroyImage frees them along with the structure.
    img_ = XCreateImage(dpy, DefaultVisual(dpy, DefaultScreen(dpy)), (unsigned)full->depth, ZPixmap,
                        0, nullptr, (unsigned)width, (unsigned)height, full->bitmap_pad, 0);
    if (img_)
        img_->data = (char *)malloc((size_t)img_->bytes_per_line * (size_t)height);
    if (!img_ || !img_->data) {
        if (img_)
            XDestroyImage(img_);
        img_ = nullptr;
        XDestroyImage(full);
        return;
    }
    // The division above drops a partial block: a width of 641 at scale 2 gives 320 pixels, and
    // 320 * 2 is not 641, so the shot is not crisp.
    crisp_ = full->width == width * scale && full->height == height * scale;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned long p = XGetPixel(full, x * scale, y * scale);
            XPutPixel(img_, x, y, p);
            // The comparing stops at the first mismatch, while the sampling of top-left pixels
            // goes on for the whole picture.
            for (int dy = 0; dy < scale && crisp_; dy++)
                for (int dx = 0; dx < scale && crisp_; dx++)
                    crisp_ = XGetPixel(full, x * scale + dx, y * scale + dy) == p;
        }
    XDestroyImage(full);
}

Shot::~Shot() {
    if (img_)
        XDestroyImage(img_);
}

Shot::Shot(Shot &&o) noexcept : img_(o.img_), crisp_(o.crisp_) {
    // Ownership moves with the pointer; clearing it keeps the image from being destroyed twice.
    o.img_ = nullptr;
}

Shot &Shot::operator=(Shot &&o) noexcept {
    if (this != &o) {
        if (img_)
            XDestroyImage(img_);
        img_ = o.img_;
        crisp_ = o.crisp_;
        o.img_ = nullptr;
    }
    return *this;
}

int Shot::width() const {
    return img_ ? img_->width : 0;
}

int Shot::height() const {
    return img_ ? img_->height : 0;
}

// Widens one colour field to 0..255. With mask 0xF800 the shift is 11 and the maximum 31, so a
// field of 16 gives 16 * 255 / 31 = 131. A zero mask returns early, since the search for its
// lowest bit would not end.
static int channel(unsigned long pixel, unsigned long mask) {
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        shift++;
    unsigned long v = (pixel & mask) >> shift;
    unsigned long max = mask >> shift;
    return (int)(v * 255 / max);
}

// Outside the image, or without one, the result is -1 three times, which equals no real colour.
// Comparisons then simply fail.
Rgb Shot::at(int x, int y) const {
    if (!img_ || x < 0 || y < 0 || x >= img_->width || y >= img_->height)
        return Rgb{-1, -1, -1};
    unsigned long p = XGetPixel(img_, x, y);
    return Rgb{channel(p, img_->red_mask), channel(p, img_->green_mask),
               channel(p, img_->blue_mask)};
}

bool Shot::all(int x1, int y1, int x2, int y2, Rgb c) const {
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (at(x, y) != c)
                return false;
    return true;
}

void Shot::save_ppm(const std::string &path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width() << " " << height() << "\n255\n";
    for (int y = 0; y < height(); y++)
        for (int x = 0; x < width(); x++) {
            Rgb c = at(x, y);
            out.put((char)c.r).put((char)c.g).put((char)c.b);
        }
}

bool wait_for_pixel(Display *dpy, Window w, int x, int y, Rgb c, int timeout_ms) {
    return wait_until([&] { return Shot(dpy, w).at(x, y) == c; }, timeout_ms, 20);
}

void pointer_to(Display *dpy, Window w, int x, int y) {
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
    // XTest wants root coordinates: (5, 7) in a window at (100, 50) becomes (105, 57). The flush
    // is needed because nothing here waits for a reply, and the pause gives the program time to
    // react.
    XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
    XFlush(dpy);
    sleep_ms(30);
}

void button_down(Display *dpy, int button) {
    XTestFakeButtonEvent(dpy, (unsigned)button, True, CurrentTime);
    XFlush(dpy);
}

void button_up(Display *dpy, int button) {
    XTestFakeButtonEvent(dpy, (unsigned)button, False, CurrentTime);
    XFlush(dpy);
}

void click(Display *dpy, Window w, int x, int y, int button, int hold_ms) {
    pointer_to(dpy, w, x, y);
    button_down(dpy, button);
    sleep_ms(hold_ms);
    button_up(dpy, button);
    sleep_ms(40);
}

// Each move costs step_ms plus the 30 ms in pointer_to. Three points at 40 ms hold the button for
// about 40 + 2 * 70 = 180 ms. A single point is a press and release in place.
void drag(Display *dpy, Window w, const std::vector<std::pair<int, int>> &points, int button,
          int step_ms) {
    if (points.empty())
        return;
    pointer_to(dpy, w, points[0].first, points[0].second);
    button_down(dpy, button);
    sleep_ms(step_ms);
    for (size_t i = 1; i < points.size(); i++) {
        pointer_to(dpy, w, points[i].first, points[i].second);
        sleep_ms(step_ms);
    }
    button_up(dpy, button);
    sleep_ms(40);
}

// The keysym only selects a physical key, so XK_A and XK_a press the same one. Callers hold Shift
// themselves, as type_text does.
void key_down(Display *dpy, KeySym sym) {
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), True, CurrentTime);
    XFlush(dpy);
}

void key_up(Display *dpy, KeySym sym) {
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), False, CurrentTime);
    XFlush(dpy);
}

void key_chord(Display *dpy, const std::vector<KeySym> &syms, int hold_ms) {
    for (KeySym s : syms) {
        key_down(dpy, s);
        sleep_ms(20);
    }
    sleep_ms(hold_ms);
    // The reverse order keeps a modifier down until the key it applies to is up.
    for (auto it = syms.rbegin(); it != syms.rend(); ++it) {
        key_up(dpy, *it);
        sleep_ms(20);
    }
    sleep_ms(40);
}

void key_tap(Display *dpy, KeySym sym, int hold_ms) {
    key_chord(dpy, {sym}, hold_ms);
}

void key_flick(Display *dpy, const std::vector<KeySym> &syms) {
    for (KeySym s : syms)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, s), True, CurrentTime);
    for (auto it = syms.rbegin(); it != syms.rend(); ++it)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, *it), False, CurrentTime);
    // The one flush comes at the end, with no pauses between the events, so presses and releases
    // reach the server together.
    XFlush(dpy);
}

// Letters are sent as their lower-case key, with Shift for capitals: 'C' becomes Shift and XK_c.
// An underscore is sent as Shift and minus, which assumes a US-like layout. Other characters are
// skipped without notice.
void type_text(Display *dpy, const std::string &text) {
    for (char ch : text) {
        KeySym sym;
        bool shift = false;
        if (ch >= 'a' && ch <= 'z')
            sym = XK_a + (ch - 'a');
        else if (ch >= 'A' && ch <= 'Z') {
            sym = XK_a + (ch - 'A');
            shift = true;
        } else if (ch >= '0' && ch <= '9')
            sym = XK_0 + (ch - '0');
        else if (ch == '.')
            sym = XK_period;
        else if (ch == ' ')
            sym = XK_space;
        else if (ch == '/')
            sym = XK_slash;
        else if (ch == '-')
            sym = XK_minus;
        else if (ch == '_') {
            sym = XK_minus;
            shift = true;
        } else
            continue;
        if (shift)
            key_chord(dpy, {XK_Shift_L, sym}, 40);
        else
            key_tap(dpy, sym, 40);
    }
}
