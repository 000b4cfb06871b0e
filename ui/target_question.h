// Where Save As and Export PNG write: the file dialog, asked again until a
// name that may be written is chosen or the user lets go. A folder in the
// file's place is told, and the dialog opens again at its name for the user
// to change; a file that is there is replaced only when the user says so
// (or the system's dialog asked), else the dialog opens again at it.
#pragma once

#include <stddef.h>

#include "ui/file_filters.h"

struct TargetQuestion {
    const char *title; // the dialog's
    const FileFilterList *filters;
    const char *failure; // what a refusal says first ("Could not write the picture:")
    // The file written for the name chosen, in target; 0 when it does not
    // fit size. None: the name itself.
    int (*file_for)(const char *chosen, char *target, size_t size);
};

// Asks where to write, starting at proposal (at its folder when the
// dialog cannot take it whole). 1 with the file in target, or 0 when the
// user let go.
int ask_target_file(const TargetQuestion &question, const char *proposal, char *target,
                    size_t size);
