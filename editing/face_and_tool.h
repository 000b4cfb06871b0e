// Choosing the face shown on the canvas and the tool the buttons draw with,
// from the frame strip and the tool bar or from the keys.
#pragma once

// Face frame (0..3) is shown: the stroke under way ends and the selection is
// let go, also when it is the face already shown. The face shown before is
// remembered as the previous face.
void show_face(int frame);

// Commands; each returns 1 and does nothing while no avatar is open.
int show_face_command(int frame);
// The face before or after the one shown, going round from Upset to Normal.
int show_previous_face(void);
int show_next_face(void);

// The tool becomes current; leaving the select tool lets go of the selection.
void choose_tool(int tool);
// The same as a command, which first ends the stroke under way. Returns 1.
int choose_tool_command(int tool);
