// Support for tests of the editor's logic without a display: Allegro under
// SYSTEM_NONE, a scratch working directory, and the editor's resources.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

// Installs Allegro with no system driver once per process, 8-bit depth.
void start_headless_allegro(void);

// Lets dialogs run without a system driver: a timer driver that does nothing
// (the dialog player asks for a double-click timer, and a real one must not
// start here) and keyboard hooks that report no key of their own, so Allegro
// reads its key buffer. Once per process; call after start_headless_allegro.
void start_headless_gui(void);

// A key pressed as the keyboard hands it over: into Allegro's key buffer,
// with the modifiers down in key[] at that moment.
void press_key(int scancode);

// Makes a fresh directory under /tmp and makes it the working directory;
// the destructor goes back and removes it with everything in it.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::string &path() const {
        return path_;
    }
    // Copies a file of the editor's run directory (zarvo.dat, the help text) here.
    void copy_from_run_dir(const char *name) const;

  private:
    std::string path_;
    std::string previous_;
};

// The dialogs drawing on an off-screen picture of the editor's size, in the
// editor's palette (read from the zarvo.dat copied into scratch), with
// Allegro's GUI hooks installed and every wait of a dialog going to wait_ms.
// open() in a test's SetUp, close() in its TearDown.
struct DialogScreen {
    BITMAP *picture = nullptr;
    void open(const ScratchDir &scratch, void (*wait_ms)(int));
    void close();

  private:
    void (*saved_wait_ms)(int) = nullptr;
    void (*saved_after_dialog)(void) = nullptr;
    void (*saved_show)(void) = nullptr;
};

// A session as start-up leaves it (resources, back buffer, work bitmaps, no
// window), in a scratch directory holding zarvo.dat. No avatar is open.
// Load Image's question is answered at once with the choice it shows first
// (at first the stretch, no dithering, the design's matching).
class EditorFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Opens a blank avatar the way New does, with a clean history.
    void open_blank_avatar();

    ScratchDir *scratch = nullptr;
};

// Marks the document unsaved, or saved, without an undo step or a new
// title: one unsaved change, or none.
void set_document_unsaved(bool unsaved);

// Releases every bitmap and record the session points to and puts it back
// to its starting values.
void release_session(void);

// A whole file's bytes (empty when it cannot be read), and writing them.
std::string read_bytes(const char *path);
void write_bytes(const char *path, const std::string &bytes);

// Pixel of the back buffer as a palette index.
int back_buffer_pixel(int x, int y);
