/*
 * Second step of the style sheet creator: it writes the pasted rules to a .css file, or wraps them
 * in a style block and puts that into the page before "</head>". finish picks the path from
 * radExt. Both paths end through endTool, which unloads the first step's "styleSheet" window and
 * this one; closing this window also unloads the first step. back() hides this window and shows
 * the first step again.
 */
#include "sitetools/stylesheetwizard.h"

#include "document/openers.h"
#include "platform/textfiles.h"
#include "source/sourcewindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QPointer>

namespace {

// Caption of every message this file shows.
const QString assistant = QStringLiteral("Assistant: Quorl");

} // namespace

// For the code "p{}", the rules sit on their own line between "<style><!--" and "--></style>", so
// they are inside an HTML comment within the style tag, and a credit comment comes before and
// after.
QString styleBlock(const QString &code)
{
    return QStringList{QStringLiteral("<!--Created using Quorl Vevevodi Style Sheet Creator-->"),
                       QStringLiteral("<style><!--"), code, QStringLiteral("--></style>"),
                       QStringLiteral("<!--End of Style Sheet-->")}
        .join(QStringLiteral("\r\n"));
}

QString cssFileText(const QString &code)
{
    return code + QStringLiteral("\r\n");
}

EditMessage styleSheetAtStartNotice()
{
    return {QStringLiteral("End of head tag not found. Style Sheet has been added in the "
                           "beginning of document"),
            assistant, Prompter::Icon::Information};
}

DocumentEdit styleSheetEdit(const QString &text, const QString &block)
{
    EditedText doc(text, 0);
    const qsizetype headEnd = doc.find(QLatin1String("</head>"));
    // A missing "</head>" gives -1, which max turns into 0.
    const qsizetype at = std::max<qsizetype>(headEnd, 0);
    doc.insert(at, block);
    DocumentEdit edit = doc.result();
    // The caret goes just past the block: with "</head>" at 40 and a 100 character block, it lands
    // at 140, right before "</head>".
    edit.caret = at + block.size();
    if (headEnd < 0)
        edit.message = styleSheetAtStartNotice();
    return edit;
}

StyleSheetWizard::StyleSheetWizard()
    : DialogFrame(QStringLiteral("styleSheetWiz"),
                  QStringLiteral("Style Sheet Creator Wizard: [Step 2] - Quorl Vevevodi"))
{
    compOrEdit = QStringLiteral("comp");
    resize(560, 420);
    txtCode = new QPlainTextEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    radExt = optionButton(QStringLiteral("radExt"), QStringLiteral("Create External Style Sheet"),
                          true);
    radInt = optionButton(QStringLiteral("radInt"), QStringLiteral("Use within document"));
    OKButton = button(QStringLiteral("OKButton"), QStringLiteral("Finish"));
    CancelButton = button(QStringLiteral("CancelButton"), QStringLiteral("<< Back"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Paste the Code here"), this));
    layout->addWidget(txtCode, 1);
    layout->addWidget(radExt);
    layout->addWidget(radInt);
    addButtonRow(layout, {CancelButton, OKButton});

    connect(CancelButton, &QPushButton::clicked, this, &StyleSheetWizard::back);
    connect(OKButton, &QPushButton::clicked, this, &StyleSheetWizard::finish);
}

void StyleSheetWizard::back()
{
    if (QWidget *first = WindowDirectory::touch(QStringLiteral("styleSheet"))) {
        Openers::passOrigin(this, first);
        Openers::showWindow(first);
    }
    hide();
}

void StyleSheetWizard::endTool()
{
    WindowDirectory::unload(QStringLiteral("styleSheet"));
    unload();
}

void StyleSheetWizard::closeEvent(QCloseEvent *event)
{
    // Closing step 2 also unloads step 1, which is only hidden while this one shows.
    WindowDirectory::unload(QStringLiteral("styleSheet"));
    DialogFrame::closeEvent(event);
}

void StyleSheetWizard::finish()
{
    if (radExt->isChecked())
        saveExternal();
    else
        useWithinDocument();
}

void StyleSheetWizard::saveExternal()
{
    // Cleared so that the dialog does not start with the last file name, and so that an empty name
    // afterwards means nothing was picked.
    ComDlg.FileName.clear();
    ComDlg.Filter = QStringLiteral("CSS Files (*.css)|*.css");
    // A cancelled save dialog leaves the rules here to save again.
    if (!ComDlg.ShowSave() || ComDlg.FileName.isEmpty())
        return;
    QString error;
    // A failed write keeps the window open with the rules still in it, and the message adds the
    // error text from TextFiles::write.
    if (!TextFiles::write(ComDlg.FileName, cssFileText(txtCode->toPlainText()), &error)) {
        Prompter::tell(QStringLiteral("Unable to save the style sheet ") + ComDlg.FileName
                           + QStringLiteral("\r\n") + error,
                       assistant, Prompter::Icon::Critical);
        return;
    }
    endTool();
}

void StyleSheetWizard::useWithinDocument()
{
    const QString block = styleBlock(txtCode->toPlainText());
    // The wrapped block replaces the box's text before the question is asked, so after No it is
    // there to copy.
    txtCode->setPlainText(block);
    if (Prompter::ask(QStringLiteral("Paste code in current document?"), assistant,
                      Prompter::Icon::Question, Prompter::Buttons::YesNo)
        != Prompter::Answer::Yes) {
        Prompter::tell(QStringLiteral("The required changes have been made. The code is ready "
                                      "to be pasted in any document"),
                       assistant, Prompter::Icon::Information);
        return;
    }
    const auto composer = WholeDocument::showing(this, compOrEdit == u"comp");
    // The wait for the page may close this window.
    const QPointer<StyleSheetWizard> self(this);
    if (!composer || !WholeDocument::apply(*composer, {}, [&block](const QString &text) {
            return styleSheetEdit(text, block);
        })
        || !self)
        return;
    // A null view means the source path was taken, so the Quorl() window is shown again.
    if (!*composer)
        Openers::showWindow(Quorl());
    endTool();
}
