#pragma once

#include "platform/typedkeys.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ComposerView;
class QVariant;

// One composer window's crash file. A tick asks the page for its document
// and the file is written when the answer comes, off this thread; a tick
// never waits for the page nor touches the crash folder, which may be on a
// share that stopped answering: where the file goes is found where it is
// written. While an answer or a write is still out, the tick is skipped and
// one new question follows once it is in, so a slow page's file is
// rewritten at every answer and holds what was typed up to it. While no
// answer comes, each tick writes the page as it last answered with the
// text typed since, so a crash loses no more than a tick of typing.
class CrashSave : public QObject
{
    Q_OBJECT

public:
    explicit CrashSave(ComposerView *window);
    ~CrashSave() override;

    // One tick for the crash-save name tag (the window's page when it
    // shows, otherwise its source text). intervalMs is how often ticks come.
    void tick(const QString &tag, int intervalMs);
    // The window holds no unsaved work: a crash file it wrote goes.
    void forget();
    // Crash save set anew: a page that falls behind is told about again.
    static void startAfresh();

    // The file this window last wrote; empty before its first write. The
    // main document's is tag + ".crw"; a further window's is beside it,
    // tag + " - window N.crw", N the lowest number from 2 that no other
    // window holds and no file left from before has, kept for the window's
    // life.
    QString writtenFile() const { return m_written; }
    // Whether a name in the crash folder is such a further window's file.
    static bool isWindowFileName(const QString &name);
    // Every further window's crash file; a confirmed exit ends their work
    // with the program.
    static QStringList windowFiles();
    // The file a crash file's page was read from, kept beside it (empty for
    // an untitled page, and for a crash file written before it was kept).
    static QString documentOf(const QString &crashFile);
    // Removes a crash file and what is kept beside it; false when the
    // crash file itself could not be removed.
    static bool removeFile(const QString &crashFile);

    // Called with the reason when a write failed; crash save then stops.
    std::function<void(const QString &)> failed;

protected:
    // Keeps the text of each key given to the window's page, until an answer
    // shows the page has it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The page last answered, with the keys typed since that it lacked.
    QString pendingPage() const;
    void ask();
    void answered(const QVariant &value);
    void write(const QString &text);
    void written(const QString &path, bool ok, const QString &reason);
    void removeWritten();
    // A write or removal came back: what waited for it goes on.
    void settled();
    void tellBehind();

    ComposerView *m_window;
    QString m_tag;         // the crash-save name; empty once the work is saved
    QString m_written;     // the file this window last wrote
    // The further window's number, 0 until its first write takes one; held
    // by the window and by each write still out.
    struct NumberClaim;
    std::shared_ptr<NumberClaim> m_claim;
    bool m_asking = false; // a question is with the page
    bool m_writing = false;
    bool m_again = false;  // a tick came while the last one was still out
    bool m_told = false;
    bool m_toldStalled = false; // the status bar says the folder does not answer
    int m_intervalMs = 0;
    QElapsedTimer m_waited; // since the question still out was asked
    QString m_answer;       // the page as it last answered
    TypedKeys m_typed;      // keys given to the page that m_answer lacks
    bool m_typedWritten = true; // the file holds every key of m_typed
};
