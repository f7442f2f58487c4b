/*
 * Lets the user preview a template and load it into the page of the composer that the manager was
 * opened from. Clicking a name loads that template into the preview view. OK hides the manager,
 * offers to save the shown document, asks before replacing it, loads the template and makes the
 * page untitled. Cancel and the close button only hide the window, so it is kept between openings.
 */
#include "shell/templatewindow.h"

#include "composer/composerwindow.h"
#include "document/documentcommands.h"
#include "document/insertroute.h"
#include "document/openers.h"
#include "document/templates.h"
#include "platform/htmleditview.h"
#include "platform/prompter.h"
#include "platform/windowplacement.h"
#include "source/sourcewindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kLoadError = QStringLiteral("Error Loading Template");

} // namespace

TemplateManager::TemplateManager(QWidget *parent) : QWidget(parent, Qt::Window)
{
    CloseOnEscape(this);
    setWindowTitle(QStringLiteral("Quorl Vevevodi Template Manager"));

    lblChoose = new QLabel(QStringLiteral("Choose a template"), this);
    lblChoose->setObjectName(QStringLiteral("lblChoose"));
    listTemplates = new QListWidget(this);
    listTemplates->setObjectName(QStringLiteral("listTemplates"));
    QFont font(QStringLiteral("Trebuchet MS"), 10);
    font.setStyleHint(QFont::SansSerif);
    listTemplates->setFont(font);
    listTemplates->setMaximumWidth(180);
    // These names show until fill() runs; fill() clears them first and leaves the list empty when
    // Templates gives no names.
    listTemplates->addItems({QStringLiteral("Blue"), QStringLiteral("Brownie"),
                             QStringLiteral("Chrome"), QStringLiteral("Silver"),
                             QStringLiteral("Simplex")});
    PrevTemplate = new HtmlEditView(this);
    PrevTemplate->setObjectName(QStringLiteral("PrevTemplate"));
    PrevTemplate->setAccessibleName(QStringLiteral("Template preview"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto *left = new QVBoxLayout;
    left->addWidget(lblChoose);
    left->addWidget(listTemplates, 1);
    left->addWidget(OKButton);
    left->addWidget(CancelButton);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(PrevTemplate, 1);
    resize(820, 560);

    connect(listTemplates, &QListWidget::itemClicked, this, &TemplateManager::preview);
    connect(OKButton, &QPushButton::clicked, this, &TemplateManager::openTemplate);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::hide);
}

void TemplateManager::load()
{
    PrevTemplate->setBrowseMode(true);
    MakeTopmost(this);
}

bool TemplateManager::fill()
{
    listTemplates->clear();
    const auto names = Templates::names();
    // With no names from Templates, the list stays empty and false goes back.
    if (!names)
        return false;
    listTemplates->addItems(*names);
    return true;
}

QString TemplateManager::currentName() const
{
    // The current row of a list that has the focus need not be chosen.
    const QListWidgetItem *item = listTemplates->currentItem();
    // No item, or a current one that is not selected, gives an empty name.
    return item && item->isSelected() ? item->text() : QString();
}

void TemplateManager::preview()
{
    // A failed preview hides the manager first, then shows the error.
    if (PrevTemplate->LoadDocument(Templates::pathFor(currentName())))
        return;
    hide();
    Prompter::tell(QStringLiteral("Error loading template. Please reinstall Quorl Vevevodi, "
                                  "and inform the author about this problem"),
                   kLoadError, Prompter::Icon::Critical);
}

void TemplateManager::openTemplate()
{
    // Hidden first, before any question or load.
    hide();
    const QString name = currentName();
    // The page of the window the manager was opened from takes the template.
    ComposerView *composer = InsertRoute::composerOf(this);
    if (!composer) {
        InsertRoute::refuseGone(this);
        return;
    }
    // The composer can go away while offerToSaveFirst waits; the QPointer then turns null, and the
    // check below refuses instead of using it.
    const QPointer<ComposerView> target(composer);
    if (!DocumentCommands::offerToSaveFirst(DocumentCommands::documentShown(composer)))
        return;
    if (!target) {
        InsertRoute::refuseGone(this);
        return;
    }
    if (Prompter::ask(Templates::closeQuestion, QStringLiteral("Assistant: Quorl"),
                      Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::Answer::No)
        != Prompter::Answer::Yes) {
        // Declining leaves the page as it was and puts the focus back in it.
        composer->txtComp->setFocus();
        return;
    }
    // Only a load into the main composer hides the source window.
    if (composer->isMainComposer())
        Quorl()->hide();
    // No reason is asked for; the format read goes into the composer's document.
    const bool loaded = composer->txtComp->LoadDocument(Templates::pathFor(name), nullptr,
                                                        &composer->document().format);
    // The composer comes back either way, so a failed load never leaves the
    // program without a visible window.
    Openers::showWindow(composer);
    if (!loaded) {
        Prompter::tell(QStringLiteral("Error loading template. Please report to author "
                                      "immediately"),
                       kLoadError, Prompter::Icon::Critical);
        return;
    }
    // Reached only after a good load.
    Templates::makeUntitled(composer);
}

void TemplateManager::closeEvent(QCloseEvent *event)
{
    // Kept between openings, like its Cancel button does.
    event->ignore();
    hide();
}
