#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The message, question or input box a page's script asks for (alert,
// confirm, prompt). From a page's second box on it offers to stop the page's
// boxes. Escape ends the page with the box, as closing the page's window does.
class PageDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Alert, Confirm, Prompt };

    PageDialog(Kind kind, const QString &message, const QString &defaultText, bool offerStop,
               QWidget *parent);

    QString text() const;
    // The user asked that the page open no more boxes.
    bool stopAsked() const;
    // The box ended with its page (Escape, or the page's window closing).
    bool ended() const { return m_ended; }
    void end();

    QCheckBox *stopBox() const { return m_stop; }

    static inline const QString stopText =
        QStringLiteral("Prevent this page from creating additional dialogs");

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_input = nullptr;
    QCheckBox *m_stop = nullptr;
    bool m_ended = false;
};
