#pragma once

// Qt Quick's accessible interface of a text field hands its plain text to any client of the
// accessibility bus (screen readers, UI automation, any program of the session), password or
// not. After this call, a text field whose type declares `property bool secret` (FormField's)
// is described by our own interface instead: the same editable text to a screen reader, and
// while `secret` is true or the echo mode hides the text, marked as a password whose text is
// given masked (one bullet a character), as the platform's own password fields give it.
// Call before the first window is made: a field's interface, once made, is kept for its life.
void installSecretFieldAccessibility();

// Qt 6.4's interface of a Qt Quick item never reports the disabled state, so a screen reader
// hears a greyed-out button as one that acts. After this call, Qt Quick Controls' buttons (and
// everything built on AbstractButton: check boxes, switches, tabs, delegates, menu items), and our
// own button-like items that declare `readonly property bool accessibleControl: true`, are
// described by our own interface: the same role, name, children and press action, and
// `disabled` while the item is not enabled or `busy`. Qt Quick Controls (and Labels) replace the
// role the QML gave with their own default once a screen reader is running: an item that
// declares `readonly property int accessibleRole` is described by the same interface with that
// role, whatever the control wrote. Call before the first window is made.
void installControlAccessibility();
