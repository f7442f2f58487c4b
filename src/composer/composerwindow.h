#pragma once

#include "composer/composercommandmap.h"
#include "document/generatorrewrite.h"
#include "document/openers.h"
#include "document/pageviews.h"
#include "platform/commondialog.h"
#include "platform/prompter.h"
#include "platform/textfiles.h"
#include "platform/windowdirectory.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>

class CrashSave;
class HtmlEditView;
class KeyHold;
class QLabel;
class QStatusBar;
class QTimer;
class QUrl;

// The composer "Composr": the page as a rendered document in `txtComp`. The
// main composer window is the one in the window directory; its document
// state (path, marker, format) is the source window's. The file viewer may
// open further ones, each with a document of its own; every command of a
// window, and every dialog it opens, works on that window's page.
class ComposerWindow : public ComposerView, public LoadStep
{
    Q_OBJECT

public:
    explicit ComposerWindow(QWidget *parent = nullptr);

    void load() override;

    bool isMainComposer() const override;

    void titleupdate() override;

    // The document this window's commands read and write: the source
    // window's for the main composer window, its own for the others.
    DocumentState &document() override;

    // Copies this window's page into its document's text (the source
    // window's `area` for the main composer window), with
    // the given GENERATOR rewrites; what names the wait for the page. When
    // the page gives no answer it says so (not when the user cancelled the
    // wait) and changes nothing; the caller then stops. False also when
    // this window went during the wait: the caller must not touch it.
    // carryCaret puts the text's selection at the place of the page's.
    bool CopyVevevodiToSource(GeneratorRewrite::Rewrites rewrites, const QString &what = {},
                              bool carryCaret = false) override;

    // A whole-document write-back by a command: the document changes, so
    // the marker is set. atCaret goes in at the page's caret as part of the
    // same step.
    void writeBackDocument(const QString &html, const QString &atCaret = {}) override;

    // The composer route of InsertHtml: stages the HTML and arms the pump,
    // whose tick inserts everything staged, in order, at `txtComp`'s caret.
    void stageInsertion(const QString &html) override;
    QStringList stagedInsertions() const { return m_staged; }

    // The crash-save timer as the crash recovery wizard sets it; an
    // interval of 0 seconds leaves it off. Its ticks save every window
    // that holds unsaved work, each into a crash file of its own.
    void setCrashSave(const QString &tag, int seconds, bool enabled);

    // View > Editor: to the source window, with every GENERATOR rewrite.
    void showSourceView();
    void showFromSource() override;

    // File commands, on this window's document.
    void New();
    void Open();
    void Save() override;
    void SaveAs();
    void OpenRecent(int index);
    void Exit();
    // The crash file this window last wrote (see CrashSave::writtenFile).
    QString crashFile() const;

    // The document this window's whole-document commands work on: its own,
    // or the source text when that is the view showing instead.
    ComposerView *documentView();
    // Whole-document commands on this window's document.
    void SpellCheck();
    void StripHtml();
    void PageTitle();
    void HeadSnippet(const QString &snippet, bool isScript);
    void MetaGenerator();
    void Print();
    void PageSetup();
    void RestorePoint();
    // Previews: the preview window, and the system's web browser.
    void Preview();
    void PreviewInBrowser();
    // The selection of this window's surface, its text and its markup;
    // empty when nothing is selected or the page did not answer.
    Openers::Selection selection() override;

    // The composer's own insertions, into this window's page.
    void Highlight();
    void Flash();
    void Hyperlink();
    void EnableStartUp();

    // Hands a file to the system's web browser; tests put their own.
    static std::function<bool(const QUrl &)> &browserLauncher();

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text) override;

    HtmlEditView *tagbar = nullptr;   // the hidden staging control
    QTimer *Timer1 = nullptr;         // the insertion pump, one-shot
    QStatusBar *StatusBar1 = nullptr;
    ComposerCommandMap::Menus menus;

    static inline const QString designCaption =
        QStringLiteral("Untitled(): Quorl Vevevodi 3.0 - By Korrandel");
    static inline const QString readyText =
        QStringLiteral("Ready: Quorl Vevevodi 3.0 - By: Korrandel");

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void bindFileCommands();
    void bindDocumentCommands();
    // In a window of the file viewer: the commands that have no meaning there.
    void greyMainWindowCommands();
    bool saveDocumentTo(const QString &path);
    CommonDialog &fileDialog();
    // A page the engine could not take, or XML with no page to edit, stays in
    // (or goes to) the source text.
    void leaveToSourceWindow(const QString &html, const QString &foreignRoot);
    // A page the display could not take back after it stopped goes to the
    // source text, as unsaved work.
    void keepInSourceWindow(const QString &html);
    bool loadFile(const QString &path);
    void markModified();
    void pumpTick();
    void crashSaveTick();

    QStringList m_staged;
    // Keys typed while what was staged waits for the pump follow it in.
    QPointer<KeyHold> m_stagedHold;
    DocumentState m_own;  // the document of a window of the file viewer
    CrashSave *m_crashSave = nullptr;
    QLabel *m_panels[2] = {};
};

// The main composer window, created and loaded on first use.
ComposerWindow *Composr();
