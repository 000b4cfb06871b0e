#include "platform/program_arguments.h"

// The bytes the program was started with are the names themselves.
void utf8_program_arguments(int *, char ***) {}

void utf8_console_output(void) {}
