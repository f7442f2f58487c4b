/*
 * Edit window for the layout's raw HTML. The layout manager hides itself and fills txtCode. OK
 * writes the text back into the manager if one is loaded. Every way out (OK, Cancel, closing or
 * destruction) shows the manager again.
 */
#include "sitetools/layoutedithtml.h"

#include "platform/windowplacement.h"
#include "sitetools/layoutmanager.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Only shows a manager that is already loaded; it never creates one.
void showManager()
{
    if (QWidget *manager = WindowDirectory::loaded(QStringLiteral("LManager")))
        manager->show();
}

} // namespace

LayoutEditHtml::LayoutEditHtml()
{
    CloseOnEscape(this);
    setObjectName(QStringLiteral("LEditHTML"));
    setWindowTitle(QStringLiteral("Layout: Edit HTML"));
    resize(640, 460);

    txtCode = new QPlainTextEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setAccessibleName(QStringLiteral("HTML code"));
    txtCode->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtCode, 1);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] {
        // If no LayoutManager is loaded under that name, the edited text is dropped.
        if (auto *manager = qobject_cast<LayoutManager *>(
                WindowDirectory::loaded(QStringLiteral("LManager"))))
            manager->setLayoutHtml(txtCode->toPlainText());
        unload();
    });
    connect(CancelButton, &QPushButton::clicked, this, &LayoutEditHtml::unload);
}

LayoutEditHtml::~LayoutEditHtml()
{
    // However this window goes, the layout manager comes back.
    showManager();
}

void LayoutEditHtml::unload()
{
    // The manager is shown before this window goes.
    showManager();
    // Unloads through the directory only when this instance is the one registered; otherwise it
    // just closes.
    if (WindowDirectory::loaded(objectName()) == this)
        WindowDirectory::unload(objectName());
    else
        close();
}

void LayoutEditHtml::closeEvent(QCloseEvent *event)
{
    // The event is accepted first, then unload shows the manager.
    event->accept();
    unload();
}
