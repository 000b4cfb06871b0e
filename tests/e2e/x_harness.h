// Runs the real editor in a private X server and drives it like a person:
// XTest pointer and key events, window pixels read back with XGetImage.
#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &o) const {
        return r == o.r && g == o.g && b == o.b;
    }
    bool operator!=(const Rgb &o) const {
        return !(*this == o);
    }
};
std::string to_string(const Rgb &c);

// How the 8-bit window shows a palette entry given on 0..63.
Rgb palette_rgb(int r63, int g63, int b63);

void sleep_ms(int ms);
long long now_ms(void);

// The tests' one wait: asks ready every interval_ms until it holds, then
// true; false once timeout_ms have passed, after asking it a last time.
bool wait_until(const std::function<bool()> &ready, int timeout_ms, int interval_ms = 30);

// A private Xvfb server, started by the constructor and stopped by the
// destructor. ok() tells whether it came up and a connection is open.
class XServer {
  public:
    explicit XServer(int width = 1024, int height = 768);
    ~XServer();
    bool ok() const {
        return dpy_ != nullptr;
    }
    Display *display() const {
        return dpy_;
    }
    const std::string &name() const {
        return name_;
    }

  private:
    pid_t pid_ = -1;
    Display *dpy_ = nullptr;
    std::string name_;
};

// A fresh working directory under /tmp, removed with everything in it.
class Workdir {
  public:
    // with_resources: copy zarvo.dat and avatar_editor.txt from the build.
    explicit Workdir(bool with_resources = true);
    ~Workdir();
    const std::string &path() const {
        return path_;
    }
    std::string file(const std::string &name) const {
        return path_ + "/" + name;
    }
    bool exists(const std::string &name) const;
    void copy_in(const std::string &from, const std::string &name) const;
    // Copies a program here under name, executable; returns its path.
    std::string copy_program_in(const std::string &from, const std::string &name) const;

  private:
    std::string path_;
};

// A program started on the server in a working directory. The destructor
// kills it if it still runs. Its history goes under "<workdir>/.state" and
// its settings under "<workdir>/.config" unless env sets XDG_STATE_HOME or
// XDG_CONFIG_HOME otherwise.
class Program {
  public:
    Program(const XServer &server, const std::string &workdir,
            const std::string &binary = ZARVO_EDITOR_BINARY,
            const std::vector<std::string> &args = {},
            const std::vector<std::pair<std::string, std::string>> &env = {});
    ~Program();
    // Waits for the end; true with the exit status (0..255) or -(signal).
    bool wait_exit(int timeout_ms, int *status);
    bool running();
    pid_t pid() const {
        return pid_;
    }
    // What the program wrote to standard error so far.
    std::string stderr_text() const;

  private:
    pid_t pid_ = -1;
    int exit_status_ = 0;
    bool exited_ = false;
    std::string err_path_;
};

// What a program run to its end without a display printed, and its exit
// status (0..255, or -(signal)); false when it could not run or timed out.
struct Finished {
    int status = -1;
    std::string out, err;
};
bool run_to_end(const std::string &binary, const std::vector<std::string> &args,
                const std::string &workdir, Finished *result, int timeout_ms = 20000);

// The command lines of the running children of a process, each argument
// ending in a zero byte.
std::vector<std::string> child_command_lines(pid_t parent);
// User + system CPU seconds of a process so far, or -1 when it is gone.
double process_cpu_seconds(pid_t pid);
// Context switches, voluntary and involuntary, of all of a process's threads
// so far: each is a wake-up. -1 when it is gone.
long long process_wakeups(pid_t pid);

// The top-level window whose title starts with prefix, or 0 after timeout_ms.
Window find_window(Display *dpy, const std::string &title_prefix, int timeout_ms,
                   Window except = 0);
// The same for a title that ends so.
Window find_window_ending(Display *dpy, const std::string &title_end, int timeout_ms,
                          Window except = 0);
// The titles of every window shown on the server now.
std::vector<std::string> window_titles(Display *dpy);
std::string window_title(Display *dpy, Window w);
bool window_exists(Display *dpy, Window w);
void window_size(Display *dpy, Window w, int *width, int *height);

// A snapshot of a window's pixels.
class Shot {
  public:
    Shot() = default;
    Shot(Display *dpy, Window w);
    // A window that shows a picture enlarged scale times, read back in the
    // picture's own pixels: each scale x scale block gives its top-left pixel.
    Shot(Display *dpy, Window w, int scale);
    ~Shot();
    Shot(const Shot &) = delete;
    Shot &operator=(const Shot &) = delete;
    Shot(Shot &&o) noexcept;
    Shot &operator=(Shot &&o) noexcept;
    bool ok() const {
        return img_ != nullptr;
    }
    int width() const;
    int height() const;
    Rgb at(int x, int y) const;
    // True when every pixel of the rectangle (inclusive corners) is c.
    bool all(int x1, int y1, int x2, int y2, Rgb c) const;
    // Writes the shot as a binary PPM, for looking at a failure.
    void save_ppm(const std::string &path) const;
    // Read at a scale: every block was of one colour and the window a whole
    // number of blocks.
    bool crisp() const {
        return crisp_;
    }

  private:
    XImage *img_ = nullptr;
    bool crisp_ = true;
};

// Waits until the window shows colour c at (x, y); false after timeout_ms.
bool wait_for_pixel(Display *dpy, Window w, int x, int y, Rgb c, int timeout_ms);

// Pointer and keys. Positions are window pixels; keys reach the window only
// while the pointer is over it.
void pointer_to(Display *dpy, Window w, int x, int y);
void button_down(Display *dpy, int button);
void button_up(Display *dpy, int button);
void click(Display *dpy, Window w, int x, int y, int button = 1, int hold_ms = 60);
// Presses with the pointer at the first point, moves through the others one
// step per step_ms, releases at the last.
void drag(Display *dpy, Window w, const std::vector<std::pair<int, int>> &points, int button = 1,
          int step_ms = 40);
void key_down(Display *dpy, KeySym sym);
void key_up(Display *dpy, KeySym sym);
// Holds the keys down in order, then lets them go in reverse order.
void key_chord(Display *dpy, const std::vector<KeySym> &syms, int hold_ms = 80);
void key_tap(Display *dpy, KeySym sym, int hold_ms = 80);
// The keys pressed in order and let go in reverse order, all sent at once:
// a tap far shorter than a frame, as macro tools, on-screen keyboards and
// remote sessions send it.
void key_flick(Display *dpy, const std::vector<KeySym> &syms);
// Types text character by character (letters, digits, '.', '/', '_', '-').
void type_text(Display *dpy, const std::string &text);
