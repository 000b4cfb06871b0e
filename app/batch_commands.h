// The batch forms of the command line (--export-png, --import, --check):
// they open no window, ask nothing and need no display; what fails is told
// on standard error with its reason.
#pragma once

#include "app/command_line.h"

// 1 when the command line asks for one of them.
int is_batch_command(const CommandLine &line);

// Runs it: the exit status, 0 on success, 1 when a file could not be read
// or written or (--check) is no valid avatar.
int run_batch_command(const CommandLine &line);
