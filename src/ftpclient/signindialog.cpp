/*
 * Collects a server address, user name and password, writes them into the main window's transfer
 * control and starts a Dir operation through the window's Exec. Return in any field and the
 * Connect button take the same path. Cancel and Connect both end by only hiding the dialog, so the
 * fields keep their text for the next showing.
 */
#include "ftpclient/signindialog.h"

#include "ftpclient/ftpwindows.h"
#include "ftpclient/inetwindow.h"
#include "ftpclient/transfercontrol.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SigninDialog::SigninDialog(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Sign in Details: FTP Quorl"));
    QFont font(QStringLiteral("News Gothic MT"));
    font.setStyleHint(QFont::SansSerif);

    // Creates one edit, stores it through the given member pointer and wires Return to
    // connectCommand, so Return in any of the three fields signs in just as the Connect button
    // does.
    auto field = [this, &font](QLineEdit **edit, const char *name) {
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(QString::fromLatin1(name));
        (*edit)->setFont(font);
        (*edit)->setMinimumWidth(260);
        connect(*edit, &QLineEdit::returnPressed, this, &SigninDialog::connectCommand);
    };
    field(&txturl, "txturl");
    field(&txtusername, "txtusername");
    field(&txtpassword, "txtpassword");
    // Only the password is masked; it is set after the shared lambda because the lambda treats all
    // three fields alike.
    txtpassword->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    auto row = [this, &font, form](const char *text, QLineEdit *field) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setFont(font);
        // A screen reader names the field by its label.
        l->setBuddy(field);
        form->addRow(l, field);
    };
    row("URL", txturl);
    row("Username", txtusername);
    row("Password", txtpassword);

    Command2 = new QPushButton(QStringLiteral("Connect"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command2, &QPushButton::clicked, this, &SigninDialog::connectCommand);
    connect(Command1, &QPushButton::clicked, this, &SigninDialog::cancelCommand);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void SigninDialog::connectCommand()
{
    InetWindow *main = frmInet();
    TransferControl *inet = main->Inet1;
    // TransferControl::execute refuses every operation unless Protocol is 2.
    inet->Protocol = 2;
    inet->URL = txturl->text();
    inet->UserName = txtusername->text();
    inet->Password = txtpassword->text();
    // The listing doubles as the connection test: the first operation on a new address connects
    // and learns the login folder before it lists.
    main->Exec({FtpOperation::Dir, {}, {}});
    // The dialog hides whatever Exec returned.
    hide();
}

void SigninDialog::cancelCommand()
{
    hide();
}
