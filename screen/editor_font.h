// The editor's font: the library's 8 x 8 font, which draws ASCII, Latin-1
// and Latin Extended-A, with the no-break space it lacks and a replacement
// sign of the editor's own, drawn for every other letter, so that no letter
// it cannot draw shows as another.
#pragma once

// U+FFFD, the replacement sign: drawn for letters the font has none for.
enum { REPLACEMENT_LETTER = 0xFFFD };

// Makes the font with the replacement sign the one all text is drawn in.
// Once, after the library is started; 0 when it could not be made (the
// library's own then stays).
int use_editor_font(void);
