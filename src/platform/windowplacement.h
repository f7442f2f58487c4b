#pragma once

class QWidget;

// Puts the window into the topmost band without moving or resizing it.
void MakeTopmost(QWidget *window);

// Escape anywhere in the window closes it as closing its frame does, so the
// window's own close handling (hide, unload, keep) runs as it does then.
void CloseOnEscape(QWidget *window);
