#include "platform/pagedialog.h"

#include "platform/plaintext.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

PageDialog::PageDialog(Kind kind, const QString &message, const QString &defaultText,
                       bool offerStop, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PageDialog"));
    setWindowTitle(QStringLiteral("Quorl"));

    auto *icon = new QLabel(this);
    const QStyle::StandardPixmap pixmap = kind == Kind::Alert
                                              ? QStyle::SP_MessageBoxInformation
                                              : QStyle::SP_MessageBoxQuestion;
    icon->setPixmap(style()->standardIcon(pixmap).pixmap(32, 32));
    auto *label = new QLabel(message, this);
    label->setObjectName(QStringLiteral("message"));
    PlainText::keep(label);
    label->setWordWrap(true);
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(label, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    if (kind == Kind::Prompt) {
        m_input = new QLineEdit(defaultText, this);
        m_input->setObjectName(QStringLiteral("input"));
        // The page's question names the answer's field.
        if (message.trimmed().isEmpty())
            m_input->setAccessibleName(QStringLiteral("Answer"));
        else
            label->setBuddy(m_input);
        layout->addWidget(m_input);
    }
    if (offerStop) {
        m_stop = new QCheckBox(stopText, this);
        m_stop->setObjectName(QStringLiteral("stop"));
        layout->addWidget(m_stop);
    }
    auto *buttons = new QDialogButtonBox(kind == Kind::Alert
                                             ? QDialogButtonBox::Ok
                                             : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString PageDialog::text() const
{
    return m_input ? m_input->text() : QString();
}

bool PageDialog::stopAsked() const
{
    return m_stop && m_stop->isChecked();
}

void PageDialog::end()
{
    m_ended = true;
    done(QDialog::Rejected);
}

void PageDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        end();
        return;
    }
    QDialog::keyPressEvent(event);
}
