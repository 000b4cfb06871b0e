// What a shell command prints, for tests that read back files with the
// system's tools (ImageMagick, icoutils).
#pragma once

#include <string>

// What the command prints on its standard output. status, when given, gets
// its exit status as pclose reports it (-1 when it could not be started).
std::string output_of(const std::string &command, int *status = nullptr);
