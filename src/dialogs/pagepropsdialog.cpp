/*
 * Builds the page properties dialog and turns its colour and background fields into attributes
 * added to the page's BODY start tag. values() copies the fields into PagePropsValues,
 * bodyAttributes() renders them, and pagePropsEdit() places them after the first "<body". onOK
 * hands that edit to WholeDocument::apply for the page WholeDocument::showing reports. Each colour
 * label keeps its text box in a "box" property and sits in m_labels. The event filter underlines a
 * label under the mouse and passes its box to pickColourBox on a click, while the dialog's own
 * mouse move clears every underline.
 */
#include "dialogs/pagepropsdialog.h"

#include "document/optfunctions.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPointer>

namespace {

// Quoted, so a path with blanks stays one value; a quote in it would end
// the value early, so it goes in as an entity.
QString attribute(const char *name, const QString &value)
{
    // An empty field adds nothing, not even an empty attribute, so a blank colour leaves whatever
    // the tag already holds.
    if (value.isEmpty())
        return QString();
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("&quot;"));
    // The leading blank is part of the result, so pieces join straight after "<body": "bgcolor"
    // with "#ff0000" gives ` bgcolor="#ff0000"`.
    return u' ' + QLatin1String(name) + QStringLiteral("=\"") + quoted + u'"';
}

} // namespace

QString bodyAttributes(const PagePropsValues &v)
{
    QString background;
    // Removing the image wins over a source: an empty background value is written even when Source
    // holds a path, and the watermark is then ignored.
    if (v.removeImage) {
        background = QStringLiteral(" background=\"\"");
    } else if (!v.source.isEmpty()) {
        background = attribute("background", v.source);
        if (v.watermark)
            background += QStringLiteral(" bgproperties=\"fixed\"");
    }
    // Colours come first in a fixed order, then the background; only text "red" and source "a.gif"
    // with watermark give ` text="red" background="a.gif" bgproperties="fixed"`.
    const QString attributes = attribute("bgcolor", v.bgColour)
                               + attribute("text", v.textColour)
                               + attribute("link", v.linkColour)
                               + attribute("alink", v.aLinkColour)
                               + attribute("vlink", v.vLinkColour) + background;
    // With every field empty the result is one blank, so "<body>" becomes "<body >".
    return attributes.isEmpty() ? QStringLiteral(" ") : attributes;
}

DocumentEdit pagePropsEdit(const QString &text, const PagePropsValues &values)
{
    EditedText doc(text, 0);
    const qsizetype body = doc.find(QLatin1String("<body"));
    if (body < 0)
        return DocumentEdit::refuse({QStringLiteral("Unable to find the <body> tag of this "
                                                    "page. Nothing was changed."),
                                     QStringLiteral("Assistant: Quorl"),
                                     Prompter::Icon::Exclamation});
    const QString attributes = bodyAttributes(values);
    // Offset 5 is the length of "<body", so the new attributes land before the tag's own: `<body
    // bgcolor="x">` with text "red" becomes `<body text="red" bgcolor="x">`.
    doc.insert(body + 5, attributes);
    DocumentEdit edit = doc.result();
    // The caret ends after the inserted attributes: body at 40 and 12 inserted characters put it
    // at 57.
    edit.caret = body + 5 + attributes.size();
    return edit;
}

PagePropsDialog::PagePropsDialog()
    : DialogFrame(QStringLiteral("pageProps"), QStringLiteral("Page Properties : Quorl"))
{
    setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *colours = new QGridLayout;
    const auto colourRow = [&](int row, const char *boxName, const char *labelName,
                               const char *caption) {
        QLineEdit *box = textField(QLatin1String(boxName));
        colours->addWidget(colourLabel(labelName, caption, box), row, 0);
        colours->addWidget(box, row, 1);
        return box;
    };
    txtBGColour = colourRow(0, "txtBGColour", "lblBGColour", "Background Colour");
    txtTextColour = colourRow(1, "txtTextColour", "lblTextColour", "Text Colour");
    txtHLinkColour = colourRow(2, "txtHLinkColour", "lblHLinkColour", "Hyperlink Colour");
    txtALinkColour = colourRow(3, "txtALinkColour", "lblALinkColour", "Active Link Colour");
    txtVLinkColour = colourRow(4, "txtVLinkColour", "lblVLinkColour", "Visited Link Colour");
    // colourLabel appends each label as colourRow creates it, so indexes 0 to 4 follow the five
    // colourRow calls above; reordering those calls would pair these fields with the wrong labels.
    lblBGColour = m_labels.at(0);
    lblTextColour = m_labels.at(1);
    lblHLinkColour = m_labels.at(2);
    lblALinkColour = m_labels.at(3);
    lblVLinkColour = m_labels.at(4);
    layout->addLayout(colours);
    layout->addWidget(new QLabel(QStringLiteral("Click on the Label to change it"), this));

    auto *image = new QGroupBox(QStringLiteral("Background Image"), this);
    auto *imageGrid = new QGridLayout(image);
    txtSource = textField(QStringLiteral("txtSource"));
    btnBrowse = button(QStringLiteral("btnBrowse"), QStringLiteral("Browse"));
    chkWatermark = checkBox(QStringLiteral("chkWatermark"), QStringLiteral("Watermark"));
    chkRemoveImage = checkBox(QStringLiteral("chkRemoveImage"),
                              QStringLiteral("No Background Image"));
    imageGrid->addWidget(new QLabel(QStringLiteral("Source"), image), 0, 0);
    imageGrid->addWidget(txtSource, 0, 1);
    imageGrid->addWidget(btnBrowse, 0, 2);
    imageGrid->addWidget(chkWatermark, 1, 0, 1, 2);
    imageGrid->addWidget(new QLabel(QStringLiteral("(The page slides over picture)"), image),
                         2, 0, 1, 3);
    imageGrid->addWidget(chkRemoveImage, 3, 0, 1, 3);
    layout->addWidget(image);

    OKButton = button(QStringLiteral("OKButton"), QStringLiteral("OK"));
    CancelButton = cancelButton();
    addButtonRow(layout, {OKButton, CancelButton});

    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        if (ComDlg.ShowOpen())
            txtSource->setText(ComDlg.FileName);
    });
    // A watermark is a property of the background image, so it needs one.
    connect(chkWatermark, &QCheckBox::clicked, this, [this] {
        if (txtSource->text().isEmpty())
            chkWatermark->setChecked(false);
    });
    connect(OKButton, &QPushButton::clicked, this, &PagePropsDialog::onOK);
}

QLabel *PagePropsDialog::colourLabel(const char *name, const char *caption, QLineEdit *box)
{
    auto *label = new QLabel(QLatin1String(caption), this);
    label->setObjectName(QLatin1String(name));
    label->setCursor(Qt::PointingHandCursor);
    // Storing the box on the label lets the event filter find which field a clicked label edits
    // without a separate table.
    label->setProperty("box", QVariant::fromValue(static_cast<QObject *>(box)));
    // Mouse tracking makes plain moves, not only drags, reach the event filter.
    label->setMouseTracking(true);
    label->installEventFilter(this);
    m_labels.append(label);
    return label;
}

void PagePropsDialog::markLabel(QLabel *label, bool hovered)
{
    QFont font = label->font();
    font.setUnderline(hovered);
    label->setFont(font);
    label->setProperty("hovered", hovered);
}

bool PagePropsDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    // Only labels made by colourLabel are handled here; every other object goes straight to
    // DialogFrame's filter.
    if (label && m_labels.contains(label)) {
        // Taken here, so the dialog's own mouse move does not clear the mark again.
        switch (event->type()) {
        case QEvent::Enter:
            markLabel(label, true);
            break;
        case QEvent::MouseMove:
            markLabel(label, true);
            return true;
        case QEvent::MouseButtonPress:
            // The click is consumed; the field comes back from the "box" property set in
            // colourLabel.
            pickColourBox(qobject_cast<QLineEdit *>(label->property("box").value<QObject *>()));
            return true;
        default:
            break;
        }
    }
    return DialogFrame::eventFilter(watched, event);
}

void PagePropsDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over the dialog outside a label clear every mark; moves over a label are consumed by
    // the filter and do not get here.
    for (QLabel *label : std::as_const(m_labels))
        markLabel(label, false);
    MakeTopmost(this);
    DialogFrame::mouseMoveEvent(event);
}

PagePropsValues PagePropsDialog::values() const
{
    PagePropsValues v;
    v.bgColour = txtBGColour->text();
    v.textColour = txtTextColour->text();
    v.linkColour = txtHLinkColour->text();
    v.aLinkColour = txtALinkColour->text();
    v.vLinkColour = txtVLinkColour->text();
    v.source = txtSource->text();
    v.watermark = chkWatermark->isChecked();
    v.removeImage = chkRemoveImage->isChecked();
    return v;
}

void PagePropsDialog::onOK()
{
    // The values are copied before the wait, so the edit uses what the fields held at the click.
    const PagePropsValues page = values();
    const auto composer = WholeDocument::showing(this, true);
    // The wait for the page may close this dialog.
    const QPointer<PagePropsDialog> self(this);
    // The dialog closes only when there is a composer, the edit went through and the dialog still
    // exists; otherwise it stays open with its fields.
    if (composer && WholeDocument::apply(*composer, {},
                             [&page](const QString &text) { return pagePropsEdit(text, page); })
        && self)
        unload();
}
