// The editing layer as a whole: its pictures made at start-up and let go at
// the end, and its state for a new document.
#pragma once

// Makes the pictures of the stroke and the selection; 0 when memory runs
// out. They are let go before the library ends, however the program ends.
int open_editing(void);
// Lets the pictures go and puts every part of the editing state back as it
// is before the first document: the Normal face, the pencil, colour 0 on
// both buttons, no stroke, no selection, nothing copied, mirror drawing off.
void close_editing(void);

// For a document just made or read: no stroke, no selection, a new history.
void reset_editing_state(void);
