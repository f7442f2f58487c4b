/*
 * Font dialog plus fontHtml, a pure function that wraps text in markup from FontValues. The
 * constructor lays out the face, size and style lists, a colour field with its picker, a grid of
 * effect checkboxes, and OK and Cancel. values() reads every control into FontValues. onOK picks
 * the delivery route, gets the text to wrap, builds the markup with fontHtml, delivers it and
 * unloads the dialog. Each wrapping step encloses the previous result, so the colour FONT ends up
 * innermost and bold or italic outermost.
 */
#include "dialogs/fontdialog.h"

#include "platform/clipboard.h"
#include "platform/htmlmarkup.h"
#include "platform/screenfonts.h"
#include "platform/sourcearea.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString wrap(const QString &open, const QString &text, const QString &close)
{
    return open + text + close;
}


QString selectedText(const QListWidget *list)
{
    const QList<QListWidgetItem *> chosen = list->selectedItems();
    // A QListWidget selects at most one item by default; an empty string means no choice, and
    // fontHtml then skips that attribute or style.
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

} // namespace

QString fontHtml(const FontValues &v, const QString &text)
{
    QString html = text;
    // Colour gets a FONT of its own, applied first and therefore innermost.
    if (!v.colour.isEmpty())
        html = wrap(QStringLiteral("<FONT") + HtmlMarkup::attribute("color", v.colour) + u'>', html,
                    QStringLiteral("</FONT>"));
    // Face and size share one FONT that encloses the colour one. For example, face Arial, size 3,
    // colour red and text "Hi" give a FONT with face and size around a FONT with color around Hi.
    if (!v.face.isEmpty() || !v.size.isEmpty()) {
        QString open = QStringLiteral("<FONT");
        if (!v.face.isEmpty())
            open += HtmlMarkup::attribute("face", v.face);
        if (!v.size.isEmpty())
            open += HtmlMarkup::attribute("size", v.size);
        html = wrap(open + u'>', html, QStringLiteral("</FONT>"));
    }

    // Each declaration starts with a space and they are joined with ";". Overline plus Hidden
    // gives style=" text-decoration: overline; visibility: Hidden".
    QStringList declarations;
    if (v.overline)
        declarations << QStringLiteral(" text-decoration: overline");
    if (v.hidden)
        declarations << QStringLiteral(" visibility: Hidden");
    if (v.smallCaps)
        declarations << QStringLiteral(" font-variant: small-caps");
    // Capitalise wins if both are set; the checkboxes are already made exclusive in the
    // constructor.
    if (v.capitalise)
        declarations << QStringLiteral(" text-transform: capitalize");
    else if (v.allCaps)
        declarations << QStringLiteral(" text-transform: uppercase");
    if (!declarations.isEmpty())
        html = wrap(QStringLiteral("<span style=\"") + declarations.join(u';')
                        + QStringLiteral("\">"),
                    html, QStringLiteral("</span>"));

    const QList<QPair<bool, const char *>> phrases = {
        {v.underline, "U"}, {v.blink, "BLINK"},   {v.strike, "STRIKE"}, {v.superscript, "SUP"},
        {v.subscript, "SUB"}, {v.strong, "STRONG"}, {v.emphasis, "EM"},   {v.keyboard, "KBD"},
        {v.code, "CODE"},    {v.citation, "CITE"},  {v.sample, "SAMP"}};
    // Tags wrap in list order, so later entries sit outside earlier ones. Underline plus Strong
    // gives <STRONG><U>text</U></STRONG>.
    for (const auto &[ticked, tag] : phrases) {
        if (ticked)
            html = wrap(QStringLiteral("<%1>").arg(QLatin1String(tag)), html,
                        QStringLiteral("</%1>").arg(QLatin1String(tag)));
    }

    // Matched against the exact listStyle texts; "Regular" or no choice adds nothing. These tags
    // are outermost.
    if (v.style == u"Bold")
        html = wrap(QStringLiteral("<B>"), html, QStringLiteral("</B>"));
    else if (v.style == u"Italics")
        html = wrap(QStringLiteral("<I>"), html, QStringLiteral("</I>"));
    else if (v.style == u"Bold Italics")
        html = wrap(QStringLiteral("<B><I>"), html, QStringLiteral("</I></B>"));
    return html;
}

FontDialog::FontDialog()
    : DialogFrame(QStringLiteral("frmFont"), QStringLiteral("Font : Quorl"))
{
    auto *layout = new QVBoxLayout(this);
    // The window takes the layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const auto list = [this](const char *name, const QStringList &items) {
        auto *l = new QListWidget(this);
        l->setObjectName(QLatin1String(name));
        l->addItems(items);
        l->setFixedHeight(140);
        return l;
    };
    listFont = list("listFont", screenFontFamilies());
    listFont->setFixedWidth(200);
    listSize = list("listSize", {"1", "2", "3", "4", "5", "6", "7"});
    listSize->setFixedWidth(60);
    listStyle = list("listStyle", {"Regular", "Bold", "Italics", "Bold Italics"});
    listStyle->setFixedWidth(120);
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Font"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Size"), this), 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("Style"), this), 0, 2);
    lists->addWidget(listFont, 1, 0);
    lists->addWidget(listSize, 1, 1);
    lists->addWidget(listStyle, 1, 2);
    layout->addLayout(lists);

    txtColour = textField(QStringLiteral("txtColour"));
    // The "..." button writes its picked colour into txtColour, which is passed through as the
    // colour value.
    showColours = colourBoxButton(QStringLiteral("showColours"), txtColour);
    showColours->setFixedWidth(32);
    auto *colour = new QHBoxLayout;
    colour->addWidget(new QLabel(QStringLiteral("Colour"), this));
    colour->addWidget(txtColour);
    colour->addWidget(showColours);
    colour->addStretch();
    layout->addLayout(colour);
    layout->addWidget(buildEffects());

    OKButton = button(QStringLiteral("OKButton"), QStringLiteral("OK"));
    CancelButton = cancelButton();
    addButtonRow(layout, {OKButton, CancelButton});

    // Each of a pair unticks the other.
    const auto exclusive = [this](QCheckBox *a, QCheckBox *b) {
        // Only ticking one box unticks the other. The resulting toggled(false) is ignored by the
        // partner's lambda, so the two never loop. Both boxes must already exist, which is why
        // buildEffects runs before this.
        connect(a, &QCheckBox::toggled, b, [b](bool on) { if (on) b->setChecked(false); });
        connect(b, &QCheckBox::toggled, a, [a](bool on) { if (on) a->setChecked(false); });
    };
    exclusive(chkAllCaps, chkCapitalise);
    exclusive(chkSub, chkSup);
    // OK is wired directly rather than through onConfirm; this dialog has no number fields to
    // check.
    connect(OKButton, &QPushButton::clicked, this, &FontDialog::onOK);
}

QWidget *FontDialog::buildEffects()
{
    auto *frame = new QGroupBox(QStringLiteral("Effects"), this);
    auto *grid = new QGridLayout(frame);
    // Each entry holds the address of the member pointer, so the loop below both creates the
    // checkbox and stores it in its field.
    const QList<QPair<QCheckBox **, QPair<const char *, const char *>>> boxes = {
        {&chkUnderline, {"chkUnderline", "Underline"}},
        {&chkBlink, {"chkBlink", "Blink"}},
        {&chkStrike, {"chkStrike", "Strikethrough"}},
        {&chkSup, {"chkSup", "Superscript"}},
        {&chkSub, {"chkSub", "Subscript"}},
        {&chkStrong, {"chkStrong", "Strong"}},
        {&chkEmphasis, {"chkEmphasis", "Emphasis"}},
        {&chkKeyboard, {"chkKeyboard", "Keyboard"}},
        {&chkCode, {"chkCode", "Code"}},
        {&chkCitation, {"chkCitation", "Citation"}},
        {&chkSample, {"chkSample", "Sample"}},
        {&chkOverline, {"chkOverline", "Overline"}},
        {&chkHidden, {"chkHidden", "Hidden"}},
        {&chkSmallCaps, {"chkSmallCaps", "Small Caps"}},
        {&chkAllCaps, {"chkAllCaps", "All Caps"}},
        {&chkCapitalise, {"chkCapitalise", "Capitalise"}},
        {&chkVariable, {"chkVariable", "Variable"}},
        {&chkDefinition, {"chkDefinition", "Definition"}}};
    int i = 0;
    for (const auto &[member, names] : boxes) {
        *member = checkBox(QLatin1String(names.first), QLatin1String(names.second));
        // Placement is column-major with six rows, giving three columns. chkSample, at index 10,
        // lands in row 4, column 1.
        grid->addWidget(*member, i % 6, i / 6);
        ++i;
    }
    return frame;
}

FontValues FontDialog::values() const
{
    FontValues v;
    v.face = selectedText(listFont);
    v.size = selectedText(listSize);
    v.style = selectedText(listStyle);
    v.colour = txtColour->text();
    v.underline = chkUnderline->isChecked();
    v.blink = chkBlink->isChecked();
    v.strike = chkStrike->isChecked();
    v.superscript = chkSup->isChecked();
    v.subscript = chkSub->isChecked();
    v.strong = chkStrong->isChecked();
    v.emphasis = chkEmphasis->isChecked();
    v.keyboard = chkKeyboard->isChecked();
    v.code = chkCode->isChecked();
    v.citation = chkCitation->isChecked();
    v.sample = chkSample->isChecked();
    v.overline = chkOverline->isChecked();
    v.hidden = chkHidden->isChecked();
    v.smallCaps = chkSmallCaps->isChecked();
    v.allCaps = chkAllCaps->isChecked();
    v.capitalise = chkCapitalise->isChecked();
    return v;
}

void FontDialog::onOK()
{
    // Read once, so the text chosen and the delivery both use the same route.
    const InsertRoute::Route route = deliveryRoute();
    // The clipboard holds the page's plain text: in the composer it is text, not markup.
    const QString given = compOrEdit == u"edit"
                              ? InsertRoute::selectionIn(this, InsertRoute::Route::Source)
                              : HtmlMarkup::text(Clipboard::text());
    // textIn replaces given with the delivered view's selection when the route differs from
    // route(). The wrapped result is delivered, and then the dialog unloads.
    deliver(route, fontHtml(values(), textIn(route, given)));
    unload();
}
