/*
 * Turns argv into a CommandLine and answers the requests that need nothing but text.
 * parse_command_line feeds each word to take_word, which stores values in the line and gathers
 * files and form switches in Words; settle_form judges the combination only after the last word,
 * so the order of options and files does not matter. The first problem found ends parsing with
 * BAD_USAGE and a message. Names and paths are kept as pointers into argv, which must therefore
 * outlive the result. answer_command_line then prints help, version or the problem, or returns -1
 * to let the program go on.
 */
#include "app/command_line.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "document/avatar.h"
#include "document/avatar_export.h"
#include "platform/program_identity.h"
#include "screen/window_scale.h"

const char *const PROGRAM_VERSION = ZARVO_VERSION;

namespace {

// Options that take one value, and the form they belong to.
enum ValueOption {
    OPT_EXPORT_PNG,
    OPT_SCALE,
    OPT_FACE,
    OPT_OUTPUT,
    OPT_FIT,
    OPT_DITHER,
    OPT_MATCH,
    OPT_WINDOW_SCALE
};
struct ValueOptionName {
    const char *name;
    ValueOption option;
};
// A row is chosen by the whole name before "=" or the end of the word, so the order of rows does
// not matter. An option listed here takes a value; switches without one are compared in take_word.
const ValueOptionName value_options[] = {
    {"--export-png", OPT_EXPORT_PNG},
    {"--export-scale", OPT_SCALE},
    {"--face", OPT_FACE},
    {"--output", OPT_OUTPUT},
    {"--fit", OPT_FIT},
    {"--dither", OPT_DITHER},
    {"--match", OPT_MATCH},
    {"--scale", OPT_WINDOW_SCALE},
};

// Returns 0 so that a caller can record the problem and fail in one statement. Both strings are
// passed whatever the format uses, since printf ignores surplus arguments; a message longer than
// the problem field is cut.
int bad(CommandLine *line, const char *format, const char *a = "", const char *b = "") {
    line->action = BAD_USAGE;
    snprintf(line->problem, sizeof(line->problem), format, a, b);
    return 0;
}

// "--name=value" or "--name" followed by the value. The option's row, or
// none; *value the value (none when it is missing).
const ValueOptionName *value_option(int argc, char **argv, int *i, const char **value) {
    const char *arg = argv[*i];
    for (const ValueOptionName &o : value_options) {
        size_t n = strlen(o.name);
        if (strncmp(arg, o.name, n) != 0)
            continue;
        // For "--scale=3" n is 7, arg[7] is "=" and the value is "3". With "--face=" the value is
        // an empty string, not NULL, so it counts as given and is left to take_value to judge.
        if (arg[n] == '=') {
            *value = arg + n + 1;
            return &o;
        }
        // In the two-word form *i moves on to the value, so the caller's loop does not read it
        // again as a file. A longer word such as "--scaled" matches neither test and the search
        // goes on.
        if (arg[n] == 0) {
            *value = *i + 1 < argc ? argv[++*i] : NULL;
            return &o;
        }
    }
    return NULL;
}

// One word of a list: its index, or -1 after telling what was expected.
int choose_word(CommandLine *line, const char *option, const char *value, const char *const *words,
                int count) {
    int found = import_word_index(words, count, value);
    if (found < 0) {
        char expected[96] = "";
        // Each round appends at the current end of the text. For three words a, b and c the
        // separators are nothing, a comma and " or ", which gives "a, b or c".
        for (int i = 0; i < count; i++)
            snprintf(expected + strlen(expected), sizeof(expected) - strlen(expected), "%s%s",
                     i ? (i + 1 == count ? " or " : ", ") : "", words[i]);
        char format[160];
        // The message is formatted twice: here "%%.60s" becomes "%.60s", which bad then fills with
        // the value. The user's text is thus never part of a format, but the option name and the
        // listed words are, so they must hold no percent sign.
        snprintf(format, sizeof(format), "%s must be %s, not '%%.60s'", option, expected);
        bad(line, format, value);
    }
    return found;
}

// Stores one value in its field and returns 1, or returns 0 when the value is refused. A repeated
// option simply overwrites the earlier value.
int take_value(CommandLine *line, ValueOption option, const char *name, const char *value) {
    switch (option) {
    case OPT_EXPORT_PNG:
        line->export_to = value;
        return 1;
    case OPT_OUTPUT:
        line->output = value;
        return 1;
    case OPT_SCALE: {
        char *end;
        long n = strtol(value, &end, 10);
        // strtol stops at the first character that is no digit, so "4x" leaves *end at "x" and is
        // refused. A number too large for long is clamped to its limit and then fails the range
        // test. The message spells out the range, so it has to change together with the two
        // constants.
        if (!*value || *end || n < EXPORT_SCALE_MIN || n > EXPORT_SCALE_MAX)
            return bad(line, "--export-scale must be a whole number from 1 to 8, not '%.60s'",
                       value);
        line->export_scale = (int)n;
        return 1;
    }
    case OPT_FACE:
        for (int i = 0; i < FRAME_COUNT; i++) {
            // Case is ignored, so "Happy" and "happy" give the same index. Without the option
            // export_face keeps EXPORT_WHOLE_AVATAR from parse_command_line.
            if (strcasecmp(value, frame_names[i]) == 0) {
                line->export_face = i;
                return 1;
            }
        }
        return bad(line, "--face must be normal, happy, pain or upset, not '%.60s'", value);
    case OPT_FIT:
        // The index is stored first and tested afterwards. An unknown word leaves -1 in the
        // choice, but by then choose_word has set BAD_USAGE, so the choice is not used.
        return (line->import_choice.fit = choose_word(line, name, value, FIT_WORDS, FIT_COUNT)) >=
               0;
    case OPT_DITHER:
        return (line->import_choice.dither =
                    choose_word(line, name, value, DITHER_WORDS, DITHER_COUNT)) >= 0;
    case OPT_WINDOW_SCALE:
        // Exactly one digit is accepted: "3" gives 3, while "12" fails because value[1] is not the
        // end. The tests run left to right, so for an empty value the first one decides and
        // nothing past its end is read.
        if (value[0] < '0' || value[0] > '9' || value[1] || !is_window_scale(value[0] - '0'))
            return bad(line, "the window scale must be 1, 2, 3 or 4, not '%.60s'", value);
        line->scale = value[0] - '0';
        return 1;
    case OPT_MATCH:
        return (line->import_choice.match =
                    choose_word(line, name, value, MATCH_WORDS, MATCH_COUNT)) >= 0;
    }
    return 0;
}

// The option given that belongs to no form but the one named.
struct FormOptions {
    // The names are those of the last such option given, which settle_form quotes in its message.
    int export_only, import_only;
    const char *export_name, *import_name;
};

// Which form the words ask for, and whether everything it needs is there.
void settle_form(CommandLine *line, int check, int import, const FormOptions &given,
                 const std::vector<const char *> &files) {
    // import and check are 0 or 1 however often they were given, so the sum is the number of
    // different forms asked for. From here on at most one is set.
    int forms = (line->export_to != NULL) + import + check;
    if (forms > 1) {
        bad(line, "--export-png, --import and --check cannot be used together");
        return;
    }
    // Catches an option of another form or of none: "--check --face happy a.pcx" is refused with
    // "--face goes with --export-png".
    if (!line->export_to && given.export_only) {
        bad(line, "%s goes with --export-png", given.export_name);
        return;
    }
    if (!import && given.import_only) {
        bad(line, "%s goes with --import", given.import_name);
        return;
    }
    if (line->export_to) {
        if (files.empty()) {
            bad(line, "--export-png needs the avatar file to export");
            return;
        }
        if (files.size() > 1) {
            bad(line, "only one avatar file can be exported; '%.100s' is one too many", files[1]);
            return;
        }
        line->action = EXPORT_PNG;
        line->file = files[0];
    } else if (import) {
        if (!files.empty()) {
            bad(line, "--import takes four pictures; '%.100s' is one too many", files[0]);
            return;
        }
        if (!line->output) {
            bad(line, "--import needs --output AVATAR.pcx, the avatar file to write");
            return;
        }
        line->action = IMPORT_PICTURES;
    } else if (check) {
        if (files.empty()) {
            bad(line, "--check needs at least one avatar file");
            return;
        }
        line->action = CHECK_AVATARS;
        // Copies the list of pointers, since the one in Words ends with parse_command_line; the
        // strings themselves stay in argv.
        line->check_files = files;
    } else if (files.size() > 1) {
        bad(line, "only one file can be opened; '%.100s' is one too many", files[1]);
    } else if (program_has_no_window()) {
        // The console twin never opens the window, which it could not wait for.
        if (files.empty())
            bad(line, "this program has no window: the editor opens with %s",
                window_program_file());
        else
            bad(line, "this program has no window: open '%.100s' with %s", files[0],
                window_program_file());
    } else if (!files.empty()) {
        // The action is still RUN_EDITOR here. With no file at all line->file stays NULL and the
        // editor starts without one.
        line->file = files[0];
    }
}

// --import's four pictures, after the option at argv[*i]. 1, or 0 with the
// problem in line.
int take_import_pictures(CommandLine *line, int argc, char **argv, int *i) {
    // The fourth picture is at *i + 4, which must be below argc: with "--import" at 1, argc has to
    // be at least 6.
    if (*i + 4 >= argc)
        return bad(line, "--import needs four pictures: NORMAL HAPPY PAIN UPSET");
    for (const char *&p : line->import_from) {
        // Moving *i along leaves it on the last picture, so the loop in parse_command_line goes on
        // with the word after it.
        p = argv[++*i];
        // An option where a picture should be: fewer than four were given.
        if (strncmp(p, "--", 2) == 0)
            return bad(line, "--import needs four pictures: NORMAL HAPPY PAIN UPSET "
                             "(a picture whose name begins with -- as ./--NAME)");
    }
    return 1;
}

// An option with its value, noted as belonging to the form it belongs to.
// 1, or 0 with the problem in line.
int take_option(CommandLine *line, const ValueOptionName *option, const char *value,
                FormOptions *given) {
    // The value is NULL only when the option was the last word and had no "=".
    if (!value)
        return bad(line, "option '%s' needs a value", option->name);
    if (!take_value(line, option->option, option->name, value))
        return 0;
    // The two exceptions below are --export-png, which is itself the form, and --scale, which is
    // noted for no form. Whatever remains counts as an import option, so a new ValueOption lands
    // there unless it is named here.
    if (option->option == OPT_SCALE || option->option == OPT_FACE) {
        given->export_only = 1;
        given->export_name = option->name;
    } else if (option->option != OPT_EXPORT_PNG && option->option != OPT_WINDOW_SCALE) {
        given->import_only = 1;
        given->import_name = option->name;
    }
    return 1;
}

// The help switches, Windows' own among them.
int is_help_switch(const char *arg) {
    return strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0 || strcmp(arg, "-?") == 0 ||
           strcmp(arg, "/?") == 0;
}

// What the words read so far ask for, besides what line holds.
struct Words {
    int answer = RUN_EDITOR; // SHOW_HELP or SHOW_VERSION, whichever came first
    int check = 0, import = 0;
    int options_end = 0; // after "--" every word is a file
    FormOptions given = {0, 0, "", ""};
    std::vector<const char *> files;
};

// The word at argv[*i], with the value it takes, into line and words. 1, or
// 0 with the problem in line.
int take_word(CommandLine *line, int argc, char **argv, int *i, Words *words) {
    const char *arg = argv[*i];
    // This comes before the test for files because "/?" does not begin with a dash and would
    // otherwise be taken as a file name.
    if (!words->options_end && is_help_switch(arg)) {
        // The first of --help and --version wins, as with most programs.
        if (words->answer == RUN_EDITOR)
            words->answer = SHOW_HELP;
        return 1;
    }
    // A lone "-" counts as a file, as does everything after "--", even a word that looks like an
    // option.
    if (words->options_end || arg[0] != '-' || !arg[1]) {
        words->files.push_back(arg);
        return 1;
    }
    const char *value = NULL;
    // This may move *i, so arg keeps pointing at the option's own word. It is harmless for the
    // switches compared below, since none of them is in value_options and *i moves only on a
    // match.
    const ValueOptionName *option = value_option(argc, argv, i, &value);
    if (strcmp(arg, "--") == 0) {
        words->options_end = 1;
    } else if (strcmp(arg, "--version") == 0 || strcmp(arg, "-V") == 0) {
        if (words->answer == RUN_EDITOR)
            words->answer = SHOW_VERSION;
    } else if (strcmp(arg, "--check") == 0) {
        words->check = 1;
    } else if (strcmp(arg, "--import") == 0) {
        if (!take_import_pictures(line, argc, argv, i))
            return 0;
        words->import = 1;
    } else if (option) {
        return take_option(line, option, value, &words->given);
    } else {
        return bad(line, "unrecognized option '%.100s'", arg);
    }
    return 1;
}

} // namespace

CommandLine parse_command_line(int argc, char **argv) {
    CommandLine line;
    // Every field gets its default before the first word is read, because parsing can stop at any
    // word and return the line as it is.
    line.action = RUN_EDITOR;
    line.file = NULL;
    line.scale = 0;
    line.problem[0] = 0;
    line.export_to = NULL;
    line.export_scale = 1;
    line.export_face = EXPORT_WHOLE_AVATAR;
    for (const char *&p : line.import_from)
        p = NULL;
    line.output = NULL;
    line.import_choice = DEFAULT_IMPORT_CHOICE;
    Words words;
    // i also moves inside take_word, past the values and pictures an option takes, so one round
    // may use up several words.
    for (int i = 1; i < argc; i++)
        if (!take_word(&line, argc, argv, &i, &words))
            return line;
    // Help and version win over a wrong combination of forms, as settle_form is skipped, but not
    // over a bad word: "--help --bogus" has already returned BAD_USAGE from the loop.
    if (words.answer != RUN_EDITOR) {
        line.action = (CommandLineAction)words.answer;
        return line;
    }
    settle_form(&line, words.check, words.import, words.given, words.files);
    return line;
}

void print_usage(FILE *to) {
    const char *name = program_name();
    // The console twin shows no window: only the batch forms are its own.
    int window = !program_has_no_window();
    if (window)
        fprintf(to, "Usage: %s [OPTION]... [FILE]\n  or:  ", name);
    else
        fprintf(to, "Usage: ");
    // Both openings above end in the middle of a line, which this text completes. The program's
    // name is passed once for each of the three forms.
    fprintf(to,
            "%s --export-png OUT.png [--export-scale N] [--face NAME] AVATAR.pcx\n"
            "  or:  %s --import NORMAL HAPPY PAIN UPSET --output AVATAR.pcx\n"
            "           [--fit stretch|keep|crop] [--dither none|ordered|diffusion]\n"
            "           [--match design|perceptual]\n"
            "  or:  %s --check AVATAR.pcx...\n",
            name, name, name);
    if (window)
        fprintf(to, "Draw the four faces of a Zarvo player avatar, a 256 x 58 PCX file.\n"
                    "With FILE, the editor opens that avatar when it starts.\n"
                    "\n"
                    "      --scale N  show the window N times as large (1 to 4) for this run\n");
    else
        fprintf(to,
                "Export, make and check Zarvo player avatars, 256 x 58 PCX files, on the\n"
                "console. The editor's window opens with %s.\n\n",
                window_program_file());
    fprintf(to, "  -h, --help     show this help and exit\n"
                "  -V, --version  show the version and exit\n"
                "\n"
                "Without a window (for scripts):\n"
                "  --export-png OUT.png  write the avatar as a PNG picture, colour 0\n"
                "                        transparent: all four faces, or one with --face\n"
                "  --export-scale N      enlarge it N times, 1 to 8 (default 1)\n"
                "  --face NAME           normal, happy, pain or upset\n"
                "  --import ...          make an avatar of four pictures (PCX, BMP, TGA, LBM,\n"
                "                        PNG), one a face, and write it to --output\n"
                "  --fit F               stretch (default): the picture on the whole face;\n"
                "                        keep: its proportions kept, centred on see-through;\n"
                "                        crop: the face filled, the picture's edges cut off\n"
                "  --dither D            none (default), ordered, or diffusion (error diffusion)\n"
                "  --match M             design (default): nearest by the sum of the colour\n"
                "                        differences; perceptual: by the redmean distance\n"
                "  --check               say for each file \"ok\", or why it is no valid avatar\n"
                "\n"
                "Exit status: 0 when all went well, 1 when a file could not be read or\n"
                "written or (with --check) is no valid avatar, 2 for a wrong command line.\n");
}

void print_version(FILE *to) {
    fprintf(to, "%s %s\n", program_name(), PROGRAM_VERSION);
}

int answer_command_line(const CommandLine &line) {
    switch (line.action) {
    case SHOW_HELP:
        print_usage(stdout);
        // Help that could not be written, to a full disk for instance, gives status 1 and not 0.
        return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    case SHOW_VERSION:
        print_version(stdout);
        return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    case BAD_USAGE:
        fprintf(stderr, "%s: %s\n", program_name(), line.problem);
        print_usage(stderr);
        return EXIT_USAGE;
    case RUN_EDITOR:
    case EXPORT_PNG:
    case IMPORT_PICTURES:
    case CHECK_AVATARS:
        break;
    }
    // No exit status is negative here, so -1 tells the caller to go on with the editor or a batch
    // form.
    return -1;
}
