/*
 * Builds a window of three framed lists: screen font families, fixed point sizes and named
 * background colours. Each selection change is applied at once to the text area reached through
 * Quorl()->area. load fills the font list and raises the window, so the font list is empty until
 * it runs. The Close button stores the selected size and font text under "Editor" and unloads the
 * window. Closing from the frame only unloads, and the background colour is never stored.
 */
#include "shell/editprops.h"

#include "platform/screenfonts.h"
#include "platform/settingsstore.h"
#include "platform/sourcearea.h"
#include "platform/windowplacement.h"
#include "source/sourcewindow.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A display name paired with its RGB value. contrasts is the one table that both fills
// listContrast and maps a picked name back to its colour, so the list shows the colours in table
// order.
struct NamedColour {
    const char *name;
    QRgb rgb;
};

constexpr NamedColour contrasts[] = {
    {"Flesh", qRgb(255, 192, 192)}, {"Grass", qRgb(192, 255, 192)},
    {"Lemon", qRgb(255, 255, 192)}, {"Peach", qRgb(255, 224, 192)},
    {"Silver", qRgb(224, 224, 224)}, {"Sky", qRgb(192, 255, 255)},
    {"White", qRgb(255, 255, 255)}};

// Creates a group box titled title around a new list named name, adds the box to row with the
// given stretch and returns the list. The stretches 5, 2 and 3 used below give the font list half
// of the row width.
QListWidget *framedList(const QString &title, const QString &name, QWidget *parent,
                        QHBoxLayout *row, int stretch)
{
    auto *frame = new QGroupBox(title, parent);
    auto *list = new QListWidget(frame);
    list->setObjectName(name);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(list);
    row->addWidget(frame, stretch);
    return list;
}

// The text of the selected entry, empty when none is selected.
QString selectedText(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

} // namespace

EditPropsWindow::EditPropsWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    CloseOnEscape(this);
    setWindowTitle(QStringLiteral("Editor Properties"));
    resize(600, 320);

    auto *row = new QHBoxLayout;
    listFont = framedList(QStringLiteral("Font"), QStringLiteral("listFont"), this, row, 5);
    listSize = framedList(QStringLiteral("Font Size"), QStringLiteral("listSize"), this, row, 2);
    listContrast = framedList(QStringLiteral("Background Colour"),
                              QStringLiteral("listContrast"), this, row, 3);

    // The sizes are only text here; onSizeClick parses the selected entry back with toInt.
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        listSize->addItem(QString::number(size));
    // Only the names are listed; contrastColor recovers the colour from the same table.
    for (const NamedColour &colour : contrasts)
        listContrast->addItem(QLatin1String(colour.name));

    OKButton = new QPushButton(QStringLiteral("Close"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);

    // itemSelectionChanged also fires when a selection is cleared; the handlers then read empty
    // text and return without changing the area.
    connect(listFont, &QListWidget::itemSelectionChanged, this, &EditPropsWindow::onFontClick);
    connect(listSize, &QListWidget::itemSelectionChanged, this, &EditPropsWindow::onSizeClick);
    connect(listContrast, &QListWidget::itemSelectionChanged, this,
            &EditPropsWindow::onContrastClick);
    connect(OKButton, &QPushButton::clicked, this, &EditPropsWindow::onClose);
}

void EditPropsWindow::load()
{
    // The font families are added here rather than in the constructor, so each call to load
    // appends the full list again.
    listFont->addItems(screenFontFamilies());
    MakeTopmost(this);
}

// A linear, case-sensitive search of contrasts: "Sky" gives (192, 255, 255), while "sky" or empty
// text gives an invalid QColor.
QColor EditPropsWindow::contrastColor(const QString &name)
{
    for (const NamedColour &colour : contrasts) {
        if (name == QLatin1String(colour.name))
            return QColor(colour.rgb);
    }
    return QColor();
}

void EditPropsWindow::onFontClick()
{
    const QString name = selectedText(listFont);
    if (name.isEmpty())
        return;
    // The current font is copied and only its family is replaced, so the size chosen earlier is
    // kept.
    SourceArea *area = Quorl()->area;
    QFont font = area->font();
    font.setFamily(name);
    area->setFont(font);
}

void EditPropsWindow::onSizeClick()
{
    // toInt yields 0 for empty or non-numeric text, so the size <= 0 test also covers a cleared
    // selection; "12" gives 12.
    const int size = selectedText(listSize).toInt();
    if (size <= 0)
        return;
    SourceArea *area = Quorl()->area;
    QFont font = area->font();
    font.setPointSize(size);
    area->setFont(font);
}

void EditPropsWindow::onContrastClick()
{
    // With no selection the name is empty, the colour is invalid and the background is left as it
    // is.
    const QColor colour = contrastColor(selectedText(listContrast));
    if (colour.isValid())
        Quorl()->area->setBackColor(colour);
}

void EditPropsWindow::onClose()
{
    // The list texts are stored as they stand; with nothing selected an empty string overwrites
    // the earlier value.
    SettingsStore::setValue(QStringLiteral("Editor"), QStringLiteral("Font Size"),
                            selectedText(listSize));
    SettingsStore::setValue(QStringLiteral("Editor"), QStringLiteral("Font Name"),
                            selectedText(listFont));
    WindowDirectory::unload(objectName());
}

void EditPropsWindow::closeEvent(QCloseEvent *event)
{
    // From the frame: the choices stay on the text area, nothing is stored.
    event->accept();
    WindowDirectory::unload(objectName());
}
