#pragma once

class QWidget;

// Makes each label of window the buddy of the field it stands before (to
// its left in a grid row, else above it; next in a box), so a screen reader
// names the field by its label instead of by the frame around it. Labels
// that have a buddy and fields that have a name or a label keep them.
void nameFieldsByLabels(QWidget *window);

// Gives every control of window that a screen reader would speak no name for
// the name a sighted user reads beside it: its label, the titled frame it
// stands alone in, else its tool tip (a picture button has nothing else).
// Every window of the window directory goes through it when it loads.
void nameControls(QWidget *window);

// A control a user types in, chooses in or presses (scroll bars and the edit
// inside a combo or spin box are parts of other controls).
bool isControl(const QWidget *w);
