#pragma once

#include "document/documentstate.h"
#include "document/generatorrewrite.h"
#include "document/openers.h"
#include "platform/commondialog.h"
#include "platform/prompter.h"
#include "platform/textfiles.h"

#include <QMainWindow>

class HtmlEditView;
class QTimer;
class SourceArea;

// The two main windows as the floors below them know them. The commands both
// windows share, and every dialog, reach a page through these faces; the
// windows' own classes stand floors higher.

// The source window "Quorl": the page as plain text in `area`, and the keeper
// of the document state both main windows share.
class SourceView : public QMainWindow, public DocumentWindow
{
    Q_OBJECT

public:
    using QMainWindow::QMainWindow;

    virtual void Save() = 0;
    // Rebuilds the caption from the marker and the path.
    virtual void titleupdate() = 0;
    // Puts markup, in the page's form, in place of the selection, where the
    // page can show it.
    virtual void insertMarkup(const QString &markup) = 0;
    // False, after a word to the user, where markup holds elements and the
    // selection lies where the page shows none (SVG, MathML).
    virtual bool takesMarkupHere(const QString &markup) const = 0;

    // The document and its state, which the main composer window shares;
    // the names below are the state's own fields.
    SourceArea *area = nullptr;
    DocumentState document;
    DocumentState &documentState() override { return document; }
    QString &star = document.star;  // "*" after a change, empty after a save or New
    QString &DocumentPath = document.path;
    // How the document file was stored (encoding, mark, line ends); a new
    // page is UTF-8 with CR LF.
    TextFiles::Format &documentFormat = document.format;
    CommonDialog comdlg;

    // The one source window, created and loaded on first use.
    static SourceView *instance();
};

// A composer window "Composr": the page as a rendered document in `txtComp`.
// The main one shares the source window's document; each further one the
// file viewer opens holds its own.
class ComposerView : public QMainWindow, public DocumentWindow
{
    Q_OBJECT

public:
    using QMainWindow::QMainWindow;

    virtual bool isMainComposer() const = 0;
    // The document this window's commands read and write.
    virtual DocumentState &document() = 0;
    DocumentState &documentState() override { return document(); }

    // Copies the page into its document's text with the given GENERATOR
    // rewrites; false when the page gave no answer (it has said so) or the
    // window went during the wait: the caller then stops.
    virtual bool CopyVevevodiToSource(GeneratorRewrite::Rewrites rewrites,
                                      const QString &what = {}, bool carryCaret = false) = 0;
    // A whole-document write-back by a command; atCaret goes in at the
    // page's caret as part of the same step.
    virtual void writeBackDocument(const QString &html, const QString &atCaret = {}) = 0;
    // Stages HTML for insertion at the page's caret.
    virtual void stageInsertion(const QString &html) = 0;
    // The page's selection, its text and its markup.
    virtual Openers::Selection selection() = 0;
    virtual void Save() = 0;
    // Sets the caption from the document's marker and path.
    virtual void titleupdate() = 0;
    // Panel texts of the status bar, 1-based as the panels are numbered.
    virtual void setPanelText(int panel, const QString &text) = 0;
    // View > Composer in the source window (see ShowVevevodi): the source
    // text into this window's page, which shows in place of the source window.
    virtual void showFromSource() = 0;

    HtmlEditView *txtComp = nullptr;
    QTimer *TimeCrashSave = nullptr;
    QString TimeCrashSaveTag;  // the crash file's base name
    CommonDialog ComDlg;       // the composer's own file dialog

    // Exit's offers to save, the same from either main window: the main
    // document's (shown in the main composer, or nullptr: in the source
    // window), then each further window's. False when one answered Cancel or
    // its save did not happen (which is then said).
    static bool offerToSaveBeforeExit(ComposerView *main);
    // Exit's offer to save each window of the file viewer with unsaved
    // work, naming its file; false when one answered Cancel or its save
    // did not happen (which is then said).
    static bool offerToSaveOtherWindows();
    // Exit's offer to save the main document at path: it names the file and
    // offers Cancel when other windows hold unsaved work too.
    static Prompter::Answer offerToSaveMainDocument(const QString &path);
    // A crash-save name that names a file inside the crash folder.
    static bool isCrashName(const QString &tag);

    // The main composer window, created and loaded on first use.
    static ComposerView *instance();
};
