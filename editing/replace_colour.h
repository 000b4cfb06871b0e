// Replace Colour: every pixel of the left colour becomes the right colour,
// in the face shown or in all four faces.
#pragma once

// Replaces the colour in the faces from first to last (0..3, inclusive) as
// one undo step; makes no step when no pixel has the left colour or both
// colours are one. Ends the stroke and lets go of the selection first.
// Returns how many pixels changed.
int replace_colour(int first, int last);

// Commands; each returns 1 and does nothing while no avatar is open.
int replace_colour_in_face(void);
int replace_colour_in_all_faces(void);
