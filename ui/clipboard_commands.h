// Copy and Paste as the user reaches them: the editor's own clipboard, and
// the system's, which other programs share.
#pragma once

// Copies the selection to the editor's clipboard and offers it to other
// programs as a picture on the system's. Returns 1.
int cmd_copy(void);

// Pastes, as a floating selection, the picture another program put on the
// system's clipboard since the editor's last copy; else the editor's own
// copy. Returns 1.
int cmd_paste(void);

// 1 when Paste may have something to paste.
int paste_available(void);
