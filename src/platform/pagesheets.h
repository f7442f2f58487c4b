#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

// The style sheets a page names, read for the editing view's look of the
// page (not for the page itself, which gets its files from the engine).
namespace PageSheets {

// Address and text of each sheet read.
using Texts = QList<QPair<QString, QString>>;

// The local file a sheet's address names: a path served under document's
// host, or a file: URL; empty for anything else.
QString localPath(const QUrl &sheet, const QUrl &document);

// The text of a style sheet's bytes as browsers read it: by its byte order
// mark, else the label of its @charset rule, else UTF-8.
QString decode(const QByteArray &bytes);

// Reads the sheets at urls away from the window (WorkerWait::start: a file
// system that stops answering holds that thread only) and hands the ones
// read to done on the window's thread, unless context is gone by then.
void read(const QStringList &urls, const QUrl &document, QObject *context,
          std::function<void(const Texts &)> done);

} // namespace PageSheets
