// The command line: zarvo-avatar-editor [OPTION]... [FILE]
#pragma once

#include <stdio.h>

enum CommandLineAction {
    RUN_EDITOR,   // start, opening file when one is given
    SHOW_HELP,    // print the usage to standard output, exit 0
    SHOW_VERSION, // print the version to standard output, exit 0
    BAD_USAGE     // print problem and the usage to standard error, exit 2
};

struct CommandLine {
    CommandLineAction action;
    const char *file;  // the avatar file to open at start, or none
    int scale;         // the window scale asked for this run, 0 when none
    char problem[160]; // what was wrong, for BAD_USAGE
};

enum { EXIT_USAGE = 2 };

// The program's name as the user types it.
extern const char *const PROGRAM_NAME;
extern const char *const PROGRAM_VERSION;

CommandLine parse_command_line(int argc, char **argv);

void print_usage(FILE *to);
void print_version(FILE *to);

// What main does before anything else: prints what the command line asks
// for. Returns -1 when the editor is to start, otherwise the exit status.
int answer_command_line(const CommandLine &line);
