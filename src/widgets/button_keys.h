#pragma once

// Qt Quick Controls' buttons act on Space only. After this call, Enter (or the keypad's Enter)
// on a focused button of any kind (a button, a tab, a row, a check box) clicks it, as on any
// desktop; a held key clicks once. A button that handles Enter itself gets it instead: the
// click comes only when the key is left to the window. Call once, before the first window.
void installButtonKeys();
