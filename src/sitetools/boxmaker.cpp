/*
 * Box Maker dialog: the shared border fields on the left and a live preview on the right. Any
 * border or background edit rebuilds the preview from boxMakerHtml, and a border edit also selects
 * its group's option. Insert reads the preview's body back, inserts it, then unloads the dialog.
 */
#include "sitetools/boxmaker.h"

#include "platform/htmleditview.h"
#include "platform/prompter.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QPointer>

BoxMaker::BoxMaker()
    : BoxBorderDialog(QStringLiteral("BMBoxProps"),
                      QStringLiteral("Box Maker: By Korrandel   [Visual Rectangular Box "
                                     "Designer and HTML Code generator]"))
{
    tagbar = new HtmlEditView(this);
    tagbar->setObjectName(QStringLiteral("tagbar"));
    tagbar->setAccessibleName(QStringLiteral("Box preview"));
    tagbar->setMinimumSize(360, 260);
    OKButton = button(QStringLiteral("OKButton"), QStringLiteral("OK"));
    btnGenHTML = button(QStringLiteral("btnGenHTML"), QStringLiteral("Insert"));
    CancelButton = cancelButton();
    CancelButton->setText(QStringLiteral("Exit"));
    btnHelp = helpButton(QStringLiteral("boxmaker.qhp"));
    btnHelp->setText(QStringLiteral("?"));
    btnHelp->setToolTip(QStringLiteral("Show Help"));
    // OK only refreshes the preview; it neither inserts nor closes.
    connect(OKButton, &QPushButton::clicked, this, &BoxMaker::preview);
    connect(btnGenHTML, &QPushButton::clicked, this, &BoxMaker::Insert);

    // A change in a group chooses that group's option; the options alone
    // rebuild nothing.
    watchBorderFields([this](bool individual) {
        (individual ? radIndiBorder : radAllBorder)->setChecked(true);
        preview();
    });
    // A background change rebuilds the preview but leaves the option buttons alone.
    connect(txtBGColour, &QLineEdit::textChanged, this, &BoxMaker::preview);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(btnGenHTML);
    buttons->addWidget(CancelButton);
    auto *fields = new QVBoxLayout;
    fields->addWidget(borderControls());
    fields->addWidget(backgroundControls(QStringLiteral("Label1")));
    fields->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(tagbar, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

void BoxMaker::load()
{
    // The preview is built from the fields' starting values before the base load step runs.
    preview();
    BoxBorderDialog::load();
}

void BoxMaker::preview()
{
    tagbar->setDocumentHtml(boxMakerHtml(txtBGColour->text(), borders()));
}

void BoxMaker::Insert()
{
    // The wait for the preview may close this window.
    const QPointer<BoxMaker> self(this);
    const auto body = tagbar->bodyHtml(QStringLiteral("Reading the box"));
    if (!self)
        return;
    if (!body) {
        // A cancelled read ends silently; any other failure reports the view's advice.
        if (!tagbar->lastReadCancelled())
            Prompter::tell(QStringLiteral("Nothing was inserted. ") + tagbar->lastReadAdvice(),
                           QStringLiteral("Box Maker"), Prompter::Icon::Exclamation);
        return;
    }
    // What is inserted is the preview's body as read back, not markup rebuilt from the fields.
    InsertHtml(*body);
    // Reached only after a successful insert, so a failed read keeps the dialog open.
    unload();
}
