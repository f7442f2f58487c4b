/*
 * Finds text in the source window's document. TextSearch holds the position searches: findFirst
 * looks from the start of the text, findNext from one past the current selection start. FindWindow
 * ("FindMe") runs the first search. When it finds a match it selects it, stores the searched text
 * in the window's txtSearch and refreshes Find Next, then unloads itself whether or not anything
 * was found. FindNext repeats the search for txtSearch. It reads Match Case only from a FindMe
 * that is loaded at that moment and matches without case otherwise. A miss in either shows the
 * finished message and leaves the selection as it was.
 */
#include "source/findwindow.h"

#include "document/optfunctions.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"
#include "source/sourcewindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace TextSearch {

namespace {

Qt::CaseSensitivity sensitivity(bool matchCase)
{
    return matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

} // namespace

qsizetype findFirst(const QString &text, const QString &what, bool matchCase)
{
    // An empty needle counts as no match; without this test indexOf would report an empty string
    // as found at the start position.
    if (what.isEmpty())
        return -1;
    return text.indexOf(what, 0, sensitivity(matchCase));
}

qsizetype findNext(const QString &text, qsizetype selStart, const QString &what,
                   bool matchCase)
{
    if (what.isEmpty())
        return -1;
    // Starting one past selStart skips the match that is selected now, so repeated calls step
    // forward. For example, with text "abab" and "ab", selStart 0 gives 2, then selStart 2 gives
    // -1, because there is no wrap round.
    return text.indexOf(what, selStart + 1, sensitivity(matchCase));
}

} // namespace TextSearch

namespace {

void tellFinished()
{
    Prompter::tell(TextSearch::finishedMessage, QStringLiteral("Quorl"), Prompter::Icon::None);
}

} // namespace

FindWindow::FindWindow(QWidget *parent)
    : QWidget(parent)
{
    CloseOnEscape(this);
    setObjectName(QStringLiteral("FindMe"));
    setWindowTitle(QStringLiteral("Find : Quorl"));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(QStringLiteral("Find what"));
    chkCase = new QCheckBox(QStringLiteral("Match Case"), this);
    chkCase->setObjectName(QStringLiteral("chkCase"));
    OKButton = new QPushButton(QStringLiteral("Find"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Close"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(txtFind, 0, 0);
    grid->addWidget(OKButton, 0, 1);
    grid->addWidget(chkCase, 1, 0);
    grid->addWidget(CancelButton, 1, 1);

    connect(OKButton, &QPushButton::clicked, this, &FindWindow::onFind);
    // Close only unloads the window by its name, the same step that closeEvent and onFind take.
    connect(CancelButton, &QPushButton::clicked, this,
            [] { WindowDirectory::unload(QStringLiteral("FindMe")); });
}

void FindWindow::load()
{
    MakeTopmost(this);
}

void FindWindow::closeEvent(QCloseEvent *event)
{
    // The base handler runs first and the unload follows, so closing from the window frame ends
    // the same way as the two buttons.
    QWidget::closeEvent(event);
    WindowDirectory::unload(QStringLiteral("FindMe"));
}

void FindWindow::onFind()
{
    SourceWindow *w = Quorl();
    const QString what = txtFind->text();
    // Each Find searches from the start of the text, not from the caret; only FindNext continues
    // from the selection.
    const qsizetype at = TextSearch::findFirst(w->area->text(), what, chkCase->isChecked());
    if (at >= 0) {
        w->area->setSelStart(at);
        w->area->setSelLength(what.size());
        // Stored for FindNext, which searches for txtSearch rather than for the edit's text, since
        // the window is unloaded just below.
        w->txtSearch = what;
        w->updateFindNext();
    } else {
        tellFinished();
    }
    WindowDirectory::unload(QStringLiteral("FindMe"));
}

void FindNext()
{
    SourceWindow *w = Quorl();
    const auto *find =
        qobject_cast<FindWindow *>(WindowDirectory::loaded(QStringLiteral("FindMe")));
    // With no FindMe loaded, the repeat search ignores case.
    const bool matchCase = find && find->chkCase->isChecked();
    const qsizetype at = TextSearch::findNext(w->area->text(), w->area->selStart(), w->txtSearch,
                                              matchCase);
    if (at < 0) {
        tellFinished();
        return;
    }
    w->area->setSelStart(at);
    // The selection length is the length of txtSearch, which matches the found text's length in
    // both case modes.
    w->area->setSelLength(w->txtSearch.size());
}
