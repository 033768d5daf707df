#pragma once

// Qt Quick's accessible interface of a text field hands its plain text to any client of the
// accessibility bus (screen readers, UI automation, any program of the session), password or
// not. After this call, a text field whose type declares `property bool secret` (FormField's)
// is described by our own interface instead: the same editable text to a screen reader, and
// while `secret` is true or the echo mode hides the text, marked as a password whose text is
// given masked (one bullet a character), as the platform's own password fields give it.
// Call before the first window is made: a field's interface, once made, is kept for its life.
void installSecretFieldAccessibility();
