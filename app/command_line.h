// The command line: zarvo-avatar-editor [OPTION]... [FILE], and the batch
// forms that work without a window:
//   --export-png OUT.png [--export-scale N] [--face NAME] AVATAR.pcx
//   --import NORMAL HAPPY PAIN UPSET --output AVATAR.pcx [--fit F] [--dither D] [--match M]
//   --check AVATAR.pcx...
#pragma once

#include <stdio.h>

#include <vector>

#include "document/picture_import.h"

enum CommandLineAction {
    RUN_EDITOR,      // start, opening file when one is given
    SHOW_HELP,       // print the usage to standard output, exit 0
    SHOW_VERSION,    // print the version to standard output, exit 0
    BAD_USAGE,       // print problem and the usage to standard error, exit 2
    EXPORT_PNG,      // write an avatar as a PNG picture
    IMPORT_PICTURES, // make an avatar of four pictures
    CHECK_AVATARS    // tell whether each file is a valid avatar
};

struct CommandLine {
    CommandLineAction action;
    const char *file;  // the avatar file to open at start or to export, or none
    int scale;         // the window scale asked for this run, 0 when none
    char problem[160]; // what was wrong, for BAD_USAGE

    const char *export_to; // --export-png
    int export_scale;      // --export-scale, 1 to 8
    int export_face;       // --face: a face's index, or -1 for the whole avatar
    const char *import_from[4];
    const char *output; // --output
    ImportChoice import_choice;
    std::vector<const char *> check_files;
};

enum { EXIT_FAILED = 1, EXIT_USAGE = 2 };

extern const char *const PROGRAM_VERSION;

CommandLine parse_command_line(int argc, char **argv);

void print_usage(FILE *to);
void print_version(FILE *to);

// What main does before anything else: prints what the command line asks
// for. Returns -1 when the editor is to start or a batch form to run,
// otherwise the exit status.
int answer_command_line(const CommandLine &line);
