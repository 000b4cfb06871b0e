// Zarvo Avatar Editor: draws the four faces of a player avatar.
#include <allegro.h>

#include "app/batch_commands.h"
#include "app/command_line.h"
#include "app/main_loop.h"
#include "app/start_up.h"
#include "platform/program_arguments.h"
#include "ui/editor_screen.h"
#include "ui/file_commands.h"
#include "ui/remembered_settings.h"

int main(int argc, char **argv) {
    // A file's name on the command line is UTF-8, as every name in the editor.
    utf8_program_arguments(&argc, &argv);
    // Names and the system's words printed on a console keep their letters.
    utf8_console_output();
    // Help, version and usage errors are answered before any window opens.
    CommandLine line = parse_command_line(argc, argv);
    int status = answer_command_line(line);
    if (status >= 0)
        return status;
    // The batch forms need no window and ask nothing.
    if (is_batch_command(line))
        return run_batch_command(line);
    if (!start_up(line.scale))
        return -1;
    // A file named on the command line opens as if chosen in Open, under its
    // full name as the file selector gives it.
    if (line.file) {
        // Its prompts show over the editor, not over an empty window.
        render_editor_screen();
        open_named_avatar_file(line.file);
    }
    run_main_loop();
    save_remembered_settings();
    return 0;
}
END_OF_MAIN()
