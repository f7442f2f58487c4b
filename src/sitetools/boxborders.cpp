/*
 * Turns the border fields of a box dialog into inline-style div markup, and provides the shared
 * field set that box dialogs are built on. The BoxBorderDialog constructor only creates the
 * widgets. A derived dialog places them by calling borderControls and backgroundControls, and
 * learns of edits through watchBorderFields. borders snapshots every field into a BoxBorders
 * value, borderDeclarations turns that into four side declarations, and layoutBoxHtml or
 * boxMakerHtml wrap them in a fixed-size div with the background colour.
 */
#include "sitetools/boxborders.h"

#include "document/optfunctions.h"
#include "platform/htmlmarkup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A double quote would close the attribute.
QString quoted(const QString &text)
{
    return HtmlMarkup::quotesEscaped(text);
}

// Yields text such as "BORDER-TOP: solid 2px red;" with each of the three parts escaped.
// Declarations are joined with no separator after the semicolon.
QString declaration(const char *side, const QString &first, const QString &second,
                    const QString &colour)
{
    return QLatin1String(side) + quoted(first) + u' ' + quoted(second) + u' ' + quoted(colour)
           + u';';
}

// width and height are inserted raw, so they must be literal fragments. The height fragment ends
// with "BACKGROUND-COLOR: " so that the escaped colour lands there. The div is left open for the
// caller to add content and the closing tag.
QString boxHtml(const QString &id, const QString &bgColour, const BoxBorders &borders,
                const char *width, const char *height)
{
    return QStringLiteral("<div id=\"") + quoted(id) + QStringLiteral("\" style=\"")
           + borderDeclarations(borders) + QLatin1String(width)
           + QStringLiteral("POSITION: relative; TOP: 0px; HEIGHT: ") + QLatin1String(height)
           + quoted(bgColour) + QStringLiteral("\">");
}

} // namespace

// Text that isCompleteNumber rejects passes through unchanged, so a unit typed by the user stays.
// An accepted " 3 " is trimmed to "3px".
QString borderThickness(const QString &typed)
{
    if (!isCompleteNumber(typed))
        return typed;
    QString number = typed.trimmed();
    // "2." is a number to the user, not to a style sheet.
    if (number.endsWith(u'.'))
        number.chop(1);
    return number + QStringLiteral("px");
}

// Always emits left, right, top and bottom in that order. With individual unset, the all-sides
// group is repeated four times. So an accepted thickness of 1, type solid and colour black gives
// "solid 1px black;" under each of the four side names.
QString borderDeclarations(const BoxBorders &b)
{
    const std::pair<const char *, const BorderSide *> sides[] = {
        {"BORDER-LEFT: ", &b.left},
        {"BORDER-RIGHT: ", &b.right},
        {"BORDER-TOP: ", &b.top},
        {"BORDER-BOTTOM: ", &b.bottom},
    };
    QString text;
    for (const auto &[label, side] : sides)
        text += b.individual ? declaration(label, borderThickness(side->thickness), side->type,
                                           side->colour)
                             : declaration(label, b.all.type, borderThickness(b.all.thickness),
                                           b.all.colour);
    return text;
}

QString layoutBoxHtml(const QString &name, const QString &bgColour, const BoxBorders &borders)
{
    // An empty name falls back to the id LayoutBox, so the div always has an id.
    const QString id = name.isEmpty() ? QStringLiteral("LayoutBox") : name;
    // A 40 by 30 pixel box labelled New Layout Box, closed here.
    return boxHtml(id, bgColour, borders, "WIDTH: 40px; ", "30px; BACKGROUND-COLOR: ")
           + QStringLiteral("New Layout Box</div>");
}

QString boxMakerHtml(const QString &bgColour, const BoxBorders &borders)
{
    // The Box Maker preview: fixed id Box, 328 by 228 pixels, empty content.
    return boxHtml(QStringLiteral("Box"), bgColour, borders, "WIDTH: 328px; ",
                   "228px; BACKGROUND-COLOR: ")
           + QStringLiteral("</div>");
}

// Only creates and names the fields. Nothing is laid out or connected until a derived dialog calls
// the placing and watching methods.
BoxBorderDialog::BoxBorderDialog(const QString &name, const QString &caption)
    : DialogFrame(name, caption)
{
    radAllBorder = optionButton(QStringLiteral("radAllBorder"),
                                QStringLiteral("All Borders Similar"), true);
    radIndiBorder = optionButton(QStringLiteral("radIndiBorder"),
                                 QStringLiteral("Individual Border Properties"));
    cmbAllBorderType = typeList(QStringLiteral("cmbAllBorderType"));
    txtAllThickness = thicknessField(QStringLiteral("txtAllThickness"));
    txtAllColour = textField(QStringLiteral("txtAllColour"));
    txtTopThickness = thicknessField(QStringLiteral("txtTopThickness"));
    txtLeftThickness = thicknessField(QStringLiteral("txtLeftThickness"));
    txtRightThickness = thicknessField(QStringLiteral("txtRightThickness"));
    txtBottomThickness = thicknessField(QStringLiteral("txtBottomThickness"));
    cmbIndiTopType = typeList(QStringLiteral("cmbIndiTopType"));
    cmbIndiLeftType = typeList(QStringLiteral("cmbIndiLeftType"));
    cmbIndiRightType = typeList(QStringLiteral("cmbIndiRightType"));
    cmbIndiBottomType = typeList(QStringLiteral("cmbIndiBottomType"));
    txtTopColour = textField(QStringLiteral("txtTopColour"));
    txtLeftColour = textField(QStringLiteral("txtLeftColour"));
    txtRightColour = textField(QStringLiteral("txtRightColour"));
    txtBottomColour = textField(QStringLiteral("txtBottomColour"));
    txtBGColour = textField(QStringLiteral("txtBGColour"));
}

QLineEdit *BoxBorderDialog::thicknessField(const QString &name)
{
    // Not a number field: a thickness may carry its unit ("2em").
    return textField(name, QStringLiteral("1"));
}

// Every type list offers BoxBorders::types with solid preselected.
QComboBox *BoxBorderDialog::typeList(const QString &name)
{
    return comboBox(name, BoxBorders::types, true, QStringLiteral("solid"));
}

// Reads all five groups whichever option is chosen. The individual flag, taken from the option
// button, tells borderDeclarations which groups count.
BoxBorders BoxBorderDialog::borders() const
{
    const auto side = [](const QLineEdit *thickness, const QComboBox *type,
                         const QLineEdit *colour) {
        return BorderSide{thickness->text(), type->currentText(), colour->text()};
    };
    BoxBorders b;
    b.individual = radIndiBorder->isChecked();
    b.all = side(txtAllThickness, cmbAllBorderType, txtAllColour);
    b.left = side(txtLeftThickness, cmbIndiLeftType, txtLeftColour);
    b.right = side(txtRightThickness, cmbIndiRightType, txtRightColour);
    b.top = side(txtTopThickness, cmbIndiTopType, txtTopColour);
    b.bottom = side(txtBottomThickness, cmbIndiBottomType, txtBottomColour);
    return b;
}

// Moves the fields made by the constructor into a new child widget: a row of option buttons, the
// all-sides row of titled groups, then a grid of the four sides. Each thickness field gets a
// spinner and each colour field gets a colour button bound to it.
QWidget *BoxBorderDialog::borderControls()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *options = new QHBoxLayout;
    options->addWidget(radAllBorder);
    options->addWidget(radIndiBorder);
    options->addStretch();
    layout->addLayout(options);

    auto *lblAllBorder = new QLabel(QStringLiteral("All Borders Similar - Set Attributes"), box);
    lblAllBorder->setObjectName(QStringLiteral("lblAllBorder"));
    layout->addWidget(lblAllBorder);
    auto *shared = new QHBoxLayout;
    // Wraps the given widgets in a named, titled group box and appends it to the shared all-sides
    // row.
    const auto frame = [box, shared](const char *name, const char *caption,
                                     std::initializer_list<QWidget *> parts) {
        auto *group = new QGroupBox(QLatin1String(caption), box);
        group->setObjectName(QLatin1String(name));
        auto *row = new QHBoxLayout(group);
        for (QWidget *part : parts)
            row->addWidget(part);
        shared->addWidget(group);
    };
    frame("frmAllStyle", "Border Type", {cmbAllBorderType});
    frame("frmAllThickness", "Thickness",
          {txtAllThickness, spinner(QStringLiteral("UDAll"), txtAllThickness)});
    frame("frmAllCoour", "Colour",
          {txtAllColour, colourTextButton(QStringLiteral("btnAllColour"), txtAllColour)});
    layout->addLayout(shared);

    auto *lblIndividual = new QLabel(QStringLiteral("Individual Borders"), box);
    lblIndividual->setObjectName(QStringLiteral("lblIndividual"));
    layout->addWidget(lblIndividual);
    auto *grid = new QGridLayout;
    int column = 1;
    // Headings fill row 0, columns 1 to 3; column 0 is left for the side names.
    for (const char *heading : {"Thickness", "Border Type", "Colour"})
        grid->addWidget(new QLabel(QLatin1String(heading), box), 0, column++);
    struct Side {
        const char *name;
        QLineEdit *thickness;
        QComboBox *type;
        QLineEdit *colour;
    };
    const Side sides[] = {
        {"Top", txtTopThickness, cmbIndiTopType, txtTopColour},
        {"Left", txtLeftThickness, cmbIndiLeftType, txtLeftColour},
        {"Right", txtRightThickness, cmbIndiRightType, txtRightColour},
        {"Bottom", txtBottomThickness, cmbIndiBottomType, txtBottomColour},
    };
    // Sides take rows 1 to 4 in the order Top, Left, Right, Bottom, under the headings thickness,
    // type and colour.
    int row = 1;
    for (const Side &s : sides) {
        const QString side = QLatin1String(s.name);
        auto *label = new QLabel(side, box);
        label->setObjectName(QStringLiteral("lblIndi") + side);
        grid->addWidget(label, row, 0);
        // A grid cell is named by its row and its column together.
        s.thickness->setAccessibleName(side + QStringLiteral(" thickness"));
        s.type->setAccessibleName(side + QStringLiteral(" border type"));
        s.colour->setAccessibleName(side + QStringLiteral(" colour"));
        auto *thickness = new QHBoxLayout;
        thickness->addWidget(s.thickness);
        // Extra controls are named from the side, for example UDTop here and btnTopColour below.
        thickness->addWidget(spinner(QStringLiteral("UD") + side, s.thickness));
        grid->addLayout(thickness, row, 1);
        grid->addWidget(s.type, row, 2);
        auto *colour = new QHBoxLayout;
        colour->addWidget(s.colour);
        colour->addWidget(colourTextButton(QStringLiteral("btn%1Colour").arg(side), s.colour));
        grid->addLayout(colour, row, 3);
        ++row;
    }
    layout->addLayout(grid);
    return box;
}

// labelName lets each dialog keep its own name for the label; BoxMaker passes Label1.
QWidget *BoxBorderDialog::backgroundControls(const QString &labelName)
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Background Colour"), box);
    label->setObjectName(labelName);
    row->addWidget(label);
    row->addWidget(txtBGColour);
    row->addWidget(colourTextButton(QStringLiteral("btnBGColour"), txtBGColour));
    return box;
}

// Hooks the three fields of each of the five groups, so any keystroke or type change calls
// changed. It passes false for the all-sides group and true for a side; editing txtTopColour, for
// example, calls changed(true). The callback decides what follows.
void BoxBorderDialog::watchBorderFields(const std::function<void(bool individual)> &changed)
{
    const auto watch = [this, changed](bool individual, QLineEdit *thickness, QComboBox *type,
                                       QLineEdit *colour) {
        // Both the callback and the flag are copied into each connection, so they outlive this
        // call.
        const auto run = [changed, individual] { changed(individual); };
        connect(thickness, &QLineEdit::textChanged, this, run);
        connect(type, &QComboBox::currentTextChanged, this, run);
        connect(colour, &QLineEdit::textChanged, this, run);
    };
    watch(false, txtAllThickness, cmbAllBorderType, txtAllColour);
    watch(true, txtTopThickness, cmbIndiTopType, txtTopColour);
    watch(true, txtLeftThickness, cmbIndiLeftType, txtLeftColour);
    watch(true, txtRightThickness, cmbIndiRightType, txtRightColour);
    watch(true, txtBottomThickness, cmbIndiBottomType, txtBottomColour);
}
