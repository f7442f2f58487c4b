#pragma once

#include <QList>
#include <QStringList>

class QAction;
class QMainWindow;

// A window's menu bar as lines "caption|name[|shortcut][|checked]", nested
// items indented by two blanks and separators as "-", for comparing a whole
// menu tree with a table.
QStringList menuTree(QMainWindow *window);

// Every command item of the window's menu bar, submenus walked, in menu order.
QList<QAction *> menuCommands(QMainWindow *window);
