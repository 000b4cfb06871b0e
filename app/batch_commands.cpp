/*
 * Runs one batch form from start to exit status. run_batch_command first brings up Allegro without
 * a display and loads the game palette, which the exporter, the importer and the checker all
 * receive, and then hands over to the one that line.action names. Verdicts of a check go to
 * standard output and failures to standard error, with file names passed through one_line so that
 * each name stays on its line. The status is settled last, after standard output has been flushed.
 */
#include "app/batch_commands.h"

#include <allegro.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>

#include "app/data_files.h"
#include "app/start_up.h"
#include "document/avatar.h"
#include "document/avatar_check.h"
#include "document/avatar_export.h"
#include "document/picture_import.h"
#include "platform/error_text.h"
#include "platform/program_identity.h"

namespace {

// A name on one line of output: a line break or another control byte in
// it is written as an escape (\n, \t, \x1b), and so a backslash is
// doubled; every other byte stays as it is.
std::string one_line(const char *name) {
    std::string out;
    // The bytes are read as unsigned so that those of a UTF-8 name pass through: 0xC3 is 195 here,
    // but as a signed char it would be negative, fall below 0x20 and be escaped.
    for (const unsigned char *p = (const unsigned char *)name; *p; p++) {
        char code[8];
        switch (*p) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (*p < 0x20 || *p == 0x7F) {
                snprintf(code, sizeof(code), "\\x%02x", *p);
                out += code;
            } else {
                out += (char)*p;
            }
        }
    }
    return out;
}

void tell(const char *what, const char *path, const char *reason) {
    fprintf(stderr, "%s: %s %s: %s\n", program_name(), what, one_line(path).c_str(), reason);
}

// Allegro without a system driver (no display, no input) and the game
// palette from the datafile. 1, or 0 after telling why.
int start_batch(RGB *palette) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "%s: Allegro could not be started: %s\n", program_name(), allegro_error);
        return 0;
    }
    // Allegro creates bitmaps in this depth unless told otherwise; at eight bits a pixel is an
    // index into the 256-colour palette.
    set_color_depth(8);
    char places[4 * DATA_PATH_SIZE];
    if (!locate_data_files(places, sizeof(places))) {
        fprintf(stderr,
                "%s: the editor's resource file %s, which holds the game palette, was not "
                "found. It was looked for in:\n%s\n",
                program_name(), RESOURCE_FILE, places);
        return 0;
    }
    const char *failed = NULL;
    if (!load_game_palette(palette, &failed)) {
        fprintf(stderr, "%s: the game palette could not be read from %s\n", program_name(), failed);
        return 0;
    }
    return 1;
}

// Lets unique_ptr free an avatar through destroy_avatar on every return path. It is not called for
// a null pointer, so a failed read can be held and tested like a good one.
struct AvatarRelease {
    void operator()(Avatar *a) const {
        destroy_avatar(a);
    }
};
using OwnedAvatar = std::unique_ptr<Avatar, AvatarRelease>;

int export_png(const CommandLine &line, const RGB *palette) {
    char reason[256];
    OwnedAvatar avatar(read_avatar_file(line.file, palette, reason, sizeof(reason)));
    if (!avatar) {
        tell("could not read the avatar file", line.file, reason);
        return EXIT_FAILED;
    }
    if (!write_avatar_png(avatar.get(), palette, line.export_face, line.export_scale,
                          line.export_to, reason, sizeof(reason))) {
        tell("could not write the picture", line.export_to, reason);
        return EXIT_FAILED;
    }
    return 0;
}

int import_pictures(const CommandLine &line, const RGB *palette) {
    OwnedAvatar avatar(create_blank_avatar());
    // The nothrow form gives null instead of throwing, so running out of memory here is reported
    // together with a failed avatar, as ENOMEM.
    std::unique_ptr<FaceSamples> samples(new (std::nothrow) FaceSamples);
    if (!avatar || !samples) {
        fprintf(stderr, "%s: %s\n", program_name(), error_text(ENOMEM));
        return EXIT_FAILED;
    }
    char reason[256];
    // Every picture is read before anything is written.
    for (int i = 0; i < FRAME_COUNT; i++) {
        // One sample buffer serves all the pictures, so each must be matched into its own frame
        // before the next read. A failure at any of them returns before the output file is
        // touched.
        if (!read_face_samples(line.import_from[i], samples.get(), reason, sizeof(reason))) {
            tell("could not read the picture", line.import_from[i], reason);
            return EXIT_FAILED;
        }
        match_face(samples->face[line.import_choice.fit], line.import_choice, palette,
                   avatar->frames[i]);
    }
    if (!write_avatar_file(avatar.get(), palette, line.output, reason, sizeof(reason))) {
        tell("could not write the avatar file", line.output, reason);
        return EXIT_FAILED;
    }
    return 0;
}

int check_avatars(const CommandLine &line, const RGB *palette) {
    // Once set to EXIT_FAILED this is not reset: with files good, bad, good the loop still visits
    // all three and returns 1.
    int status = 0;
    for (const char *path : line.check_files) {
        char problems[1024];
        switch (check_avatar_file(path, palette, problems, sizeof(problems))) {
        case AVATAR_VALID:
            printf("%s: ok\n", one_line(path).c_str());
            break;
        case AVATAR_INVALID:
            printf("%s: %s\n", one_line(path).c_str(), problems);
            status = EXIT_FAILED;
            break;
        case AVATAR_UNREADABLE:
            tell("could not read", path, problems);
            status = EXIT_FAILED;
            break;
        }
    }
    return status;
}

} // namespace

int run_batch_command(const CommandLine &line) {
    RGB palette[256];
    if (!start_batch(palette))
        return EXIT_FAILED;
    // Stays in force for an action that is no batch form, so such a call ends in failure.
    int status = EXIT_FAILED;
    switch (line.action) {
    case EXPORT_PNG:
        status = export_png(line, palette);
        break;
    case IMPORT_PICTURES:
        status = import_pictures(line, palette);
        break;
    case CHECK_AVATARS:
        status = check_avatars(line, palette);
        break;
    default:
        break;
    }
    // Output is buffered, so a full disk may show only at the flush; ferror also catches an error
    // from an earlier write. Either one turns a successful run into a failed one.
    if (fflush(stdout) != 0 || ferror(stdout))
        status = EXIT_FAILED;
    return status;
}

// Must name the same actions as the switch in run_batch_command: one listed here without a case
// there would only return EXIT_FAILED.
int is_batch_command(const CommandLine &line) {
    return line.action == EXPORT_PNG || line.action == IMPORT_PICTURES ||
           line.action == CHECK_AVATARS;
}
