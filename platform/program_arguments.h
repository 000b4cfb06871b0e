// The words of the program's command line, and of what it prints on the
// console, in UTF-8 like every name inside the editor.
#pragma once

// The arguments main was given, as UTF-8: on POSIX argv itself; on Windows
// read again from the system's wide command line, since the argv the C
// runtime builds holds the ANSI code page and loses letters outside it. The
// words live as long as the program. argc and argv are left as they are when
// the system cannot tell.
void utf8_program_arguments(int *argc, char ***argv);

// What the program prints reaches a console as the UTF-8 it is: on Windows
// the console is set to UTF-8 while the program runs (and put back as it
// was when the program ends); elsewhere the terminal takes the bytes as
// they are. Output to a file or a pipe is UTF-8 bytes either way.
void utf8_console_output(void);
