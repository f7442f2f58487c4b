/*
 * Carries out CommonDialog's Show calls through the Prompter singleton. It turns the
 * pipe-separated Filter into a Qt filter string and picks the path a file dialog opens at. Each
 * Show call takes DialogTitle while building its request, so the title is cleared even when the
 * user cancels. A file-scope folder, shared by every CommonDialog object, is set from each chosen
 * file. A file dialog falls back on it when neither InitDir nor documentFolder names a folder.
 */
#include "platform/commondialog.h"

#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStringList>

#include <utility>

QString CommonDialog::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Entries are read as label/pattern pairs, so a trailing label with no patterns is dropped.
    // For example, "Text|*.txt;*.log" yields "Text (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        patterns = patterns.simplified();
        QString label = parts.at(i).trimmed();
        // A label that already shows its patterns shows them once.
        const qsizetype open = label.lastIndexOf(u'(');
        if (open >= 0 && label.endsWith(u')')) {
            QString shown = label.mid(open + 1, label.size() - open - 2);
            shown.replace(u';', u' ');
            // If the patterns in the label differ from the real ones, the label keeps its text and
            // the real patterns are appended after it.
            if (shown.simplified() == patterns)
                label = label.left(open).trimmed();
        }
        out << label + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

QString &lastFolder()
{
    static QString folder;
    return folder;
}

void remember(const QString &chosen)
{
    // The folder is kept rather than the file, so the next dialog opens beside the file just
    // chosen.
    lastFolder() = QFileInfo(chosen).absolutePath();
}

} // namespace

QString CommonDialog::initialPath() const
{
    const QString folder = !InitDir.isEmpty() ? InitDir
                           : documentFolder   ? documentFolder()
                                              : QString();
    // The start folder is chosen in this order: InitDir, then the document's folder, then the
    // folder the last dialog of this run ended in.
    const QString start = folder.isEmpty() ? lastFolder() : folder;
    if (FileName.isEmpty())
        return start;
    // A bare name is offered in the folder the dialog starts in, not in the
    // program's working folder.
    if (QFileInfo(FileName).isAbsolute() || start.isEmpty())
        return FileName;
    // For example, a start of "/home/a" with FileName "x.txt" gives "/home/a/x.txt".
    return QDir(start).filePath(FileName);
}

QString CommonDialog::takeTitle()
{
    return std::exchange(DialogTitle, QString());
}

bool CommonDialog::ShowOpen()
{
    const auto chosen = Prompter::instance().openFile(
        {takeTitle(), qtFilter(Filter), initialPath(), DefaultExt});
    if (!chosen)
        return false;
    FileName = *chosen;
    remember(FileName);
    return true;
}

bool CommonDialog::ShowSave()
{
    const auto chosen = Prompter::instance().saveFile(
        {takeTitle(), qtFilter(Filter), initialPath(), DefaultExt});
    if (!chosen)
        return false;
    FileName = *chosen;
    remember(FileName);
    // Only a name with no suffix at all gets DefaultExt. "report" becomes "report.txt" for "txt",
    // while "notes.md" stays as it is.
    if (!DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty())
        FileName += u'.' + DefaultExt;
    return true;
}

bool CommonDialog::ShowColor()
{
    takeTitle();
    // Opens at the last colour chosen; before any, at the colour 0 that a
    // caller reads as no colour, so OK without a choice chooses nothing.
    const auto chosen = Prompter::instance().color(Color.isValid() ? Color : QColor(Qt::black));
    if (!chosen)
        return false;
    Color = *chosen;
    return true;
}

bool CommonDialog::ShowPrinter(QPrinter *printer)
{
    takeTitle();
    // Flag 1 presets the "Selection" choice.
    printer->setPrintRange((Flags & 1) ? QPrinter::Selection : QPrinter::AllPages);
    return Prompter::instance().printer(printer);
}

QPrinter *CommonDialog::printer()
{
    // The printer is made on the first call and kept for the object's lifetime, so page setup
    // choices carry over to later calls.
    if (!m_printer)
        m_printer = std::make_shared<QPrinter>();
    return m_printer.get();
}

bool CommonDialog::ShowPageSetup()
{
    takeTitle();
    return Prompter::instance().pageSetup(printer());
}
