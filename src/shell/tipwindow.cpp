/*
 * Builds the tip-of-the-day window and keeps its checkbox tied to a stored setting. The
 * constructor creates the label, checkbox and two buttons, and the Tips member writes each tip
 * into that label. Each click on the box stores "1" or "0" at once, and load reads that value back
 * before the tips are loaded. OK and closing the window both unload it from WindowDirectory by its
 * object name.
 */
#include "shell/tipwindow.h"

#include "platform/settingsstore.h"
#include "platform/windowplacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *newTipLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblTipText"));
    label->setWordWrap(true);
    // Tip lines are shown literally, so markup in the tips file is never rendered.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMinimumHeight(80);
    return label;
}

} // namespace

// m_tips is declared after lblTipText, so the label already exists when Tips receives it. Swapping
// the two declarations would hand Tips an unset label.
TipWindow::TipWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), lblTipText(newTipLabel(this)), m_tips(lblTipText)
{
    CloseOnEscape(this);
    setWindowTitle(QStringLiteral("Tip of the Day: Quorl Vevevodi"));

    auto *didYouKnow = new QLabel(QStringLiteral("Did you know..."), this);
    QFont bold = didYouKnow->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    didYouKnow->setFont(bold);

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, [this] {
        // Stored as text so that load's toInt parsing reads it back.
        SettingsStore::setValue(section, key,
                                chkLoadTipsAtStartup->isChecked() ? QStringLiteral("1")
                                                                  : QStringLiteral("0"));
    });
    connect(cmdNextTip, &QPushButton::clicked, this, [this] { m_tips.ShowRandomTip(); });
    connect(cmdOK, &QPushButton::clicked, this,
            [this] { WindowDirectory::unload(objectName()); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkLoadTipsAtStartup);
    buttons->addStretch(1);
    buttons->addWidget(cmdNextTip);
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(didYouKnow);
    layout->addWidget(lblTipText, 1);
    layout->addLayout(buttons);
    resize(440, 220);
}

void TipWindow::load()
{
    // The Help command shows the window whatever the setting: the box in it
    // is the only way back to tips once they were switched off. A value that
    // is not a number counts as the default.
    bool ok = false;
    // For example "0" unchecks the box, while " 2 " trims to 2 and checks it.
    const int v = SettingsStore::value(section, key, QStringLiteral("1")).trimmed().toInt(&ok);
    chkLoadTipsAtStartup->setChecked(!ok || v != 0);
    m_tips.loadProgramTips();
    MakeTopmost(this);
}

void TipWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    WindowDirectory::unload(objectName());
}
