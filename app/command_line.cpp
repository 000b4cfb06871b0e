#include "app/command_line.h"

#include <string.h>

#include "screen/window_scale.h"

// "--scale N" or "--scale=N": 1 with the scale, 0 when the value is no scale.
static int read_scale(const char *value, int *scale) {
    if (!value || value[0] < '0' || value[0] > '9' || value[1])
        return 0;
    *scale = value[0] - '0';
    return is_window_scale(*scale);
}

const char *const PROGRAM_NAME = "zarvo-avatar-editor";
const char *const PROGRAM_VERSION = ZARVO_VERSION;

CommandLine parse_command_line(int argc, char **argv) {
    CommandLine line;
    line.action = RUN_EDITOR;
    line.file = NULL;
    line.scale = 0;
    line.problem[0] = 0;
    int options_end = 0;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (!options_end && arg[0] == '-' && arg[1]) {
            if (strcmp(arg, "--") == 0) {
                options_end = 1;
            } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
                // The first of --help and --version wins, as with most programs.
                if (line.action == RUN_EDITOR)
                    line.action = SHOW_HELP;
            } else if (strcmp(arg, "--version") == 0 || strcmp(arg, "-V") == 0) {
                if (line.action == RUN_EDITOR)
                    line.action = SHOW_VERSION;
            } else if (strcmp(arg, "--scale") == 0 || strncmp(arg, "--scale=", 8) == 0) {
                const char *value = arg[7] == '=' ? arg + 8 : i + 1 < argc ? argv[++i] : NULL;
                if (!read_scale(value, &line.scale)) {
                    line.action = BAD_USAGE;
                    snprintf(line.problem, sizeof(line.problem),
                             "the window scale must be 1, 2, 3 or 4, not '%.60s'",
                             value ? value : "");
                    return line;
                }
            } else {
                line.action = BAD_USAGE;
                snprintf(line.problem, sizeof(line.problem), "unrecognized option '%.100s'", arg);
                return line;
            }
        } else if (line.file) {
            line.action = BAD_USAGE;
            snprintf(line.problem, sizeof(line.problem),
                     "only one file can be opened; '%.100s' is one too many", arg);
            return line;
        } else {
            line.file = arg;
        }
    }
    return line;
}

void print_usage(FILE *to) {
    fprintf(to,
            "Usage: %s [OPTION]... [FILE]\n"
            "Draw the four faces of a Zarvo player avatar, a 256 x 58 PCX file.\n"
            "With FILE, the editor opens that avatar when it starts.\n"
            "\n"
            "      --scale N  show the window N times as large (1 to 4) for this run\n"
            "  -h, --help     show this help and exit\n"
            "  -V, --version  show the version and exit\n",
            PROGRAM_NAME);
}

void print_version(FILE *to) {
    fprintf(to, "%s %s\n", PROGRAM_NAME, PROGRAM_VERSION);
}

int answer_command_line(const CommandLine &line) {
    switch (line.action) {
    case SHOW_HELP:
        print_usage(stdout);
        return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    case SHOW_VERSION:
        print_version(stdout);
        return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    case BAD_USAGE:
        fprintf(stderr, "%s: %s\n", PROGRAM_NAME, line.problem);
        print_usage(stderr);
        return EXIT_USAGE;
    case RUN_EDITOR:
        break;
    }
    return -1;
}
