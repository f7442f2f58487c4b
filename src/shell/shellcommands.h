#pragma once

class SourceWindow;

// Binds the source window's items that open the shell windows with work of
// their own to do first (templates, lessons, restore points, temporary
// clipboard, bookmarks, hyperlink anchors). An item stays disabled while the
// window it needs is not built. The window registry binds them once the
// source window has loaded: the shell stands above it, so the source window
// does not know them.
void bindShellCommands(SourceWindow *window);
