// The words of the program's command line, in UTF-8 like every name inside
// the editor.
#pragma once

// The arguments main was given, as UTF-8: on POSIX argv itself; on Windows
// read again from the system's wide command line, since the argv the C
// runtime builds holds the ANSI code page and loses letters outside it. The
// words live as long as the program. argc and argv are left as they are when
// the system cannot tell.
void utf8_program_arguments(int *argc, char ***argv);
