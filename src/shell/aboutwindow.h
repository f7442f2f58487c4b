#pragma once

#include "document/maker.h"
#include "platform/windowdirectory.h"

#include <QWidget>

class QLabel;

// "frmAbout": the program's picture and a few words about it and its maker;
// a click anywhere closes it.
class AboutWindow : public QWidget, public LoadStep, public Maker
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);

    void load() override;

    static QString aboutText();
    static QPixmap logo();

    QLabel *picLogo = nullptr;
    QLabel *lblAbout = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
