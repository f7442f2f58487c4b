/*
 * Builds the rollover images dialog and the page edit that adds an image link swapping to a second
 * image under the mouse. rolloverLink() writes the link, rolloverScript() the shared script.
 * rolloverEdit() adds missing head and body tags, inserts the link when given a caret, hooks a
 * preload call into the body's onload handler and adds the script once. The helpers in the
 * anonymous namespace find that onload attribute and quote the image path so it survives both the
 * script string and the attribute value around it. onInsert chooses the route by the view showing:
 * a composer takes the link itself and rolloverEdit gets no caret, while the source view supplies
 * its selection start.
 */
#include "dialogs/rolloverdialog.h"

#include "document/insertroute.h"
#include "document/pageviews.h"
#include "platform/htmleditview.h"
#include "platform/htmlmarkup.h"
#include "platform/sourcearea.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>

namespace {

const QString assistant = QStringLiteral("Assistant: Quorl");

QString lines(std::initializer_list<const char *> list)
{
    QString text;
    for (const char *line : list)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

EditMessage unfinished(const char *what)
{
    return {QStringLiteral("The %1 of this page is not finished, so the rollover cannot be "
                           "added. Nothing was changed.").arg(QLatin1String(what)),
            assistant, Prompter::Icon::Exclamation};
}

// Where an onload attribute of the tag [from, end) starts, or -1.
qsizetype onloadAttribute(const EditedText &doc, qsizetype from, qsizetype end)
{
    const QString &text = doc.text();
    for (qsizetype at = doc.find(QLatin1String("onload"), from); at >= 0 && at < end;
         at = doc.find(QLatin1String("onload"), at + 1)) {
        // The character before must be white space, so a longer name such as "myonload" is
        // skipped; from lies past "<body", so at - 1 is inside the text.
        if (!text.at(at - 1).isSpace())
            continue;
        qsizetype i = at + 6;
        while (i < end && text.at(i).isSpace())
            ++i;
        // Blanks may sit between the name and '=', as in `onload = "init()"`; an "onload" with no
        // '=' is not taken.
        if (i < end && text.at(i) == u'=')
            return at;
    }
    return -1;
}

// Where an attribute's value starts: its opening quote, or its first character.
qsizetype valueStart(const QString &text, qsizetype attribute)
{
    // Expects an attribute from onloadAttribute, whose '=' is known to exist; skipping blanks
    // leaves the opening quote or, for an unquoted value, its first character.
    qsizetype i = text.indexOf(u'=', attribute) + 1;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// value as a script string in quote, inside an attribute value that
// delimiter (a quote, or nothing) encloses: a backslash or that quote typed
// in it must not end the string, nor the delimiter the attribute.
QString scriptString(const QString &value, QChar quote, QChar delimiter = u'"')
{
    QString string = quote;
    for (const QChar c : value) {
        // A backslash or the chosen quote gets a backslash in front: `a'b` with quote ' gives
        // `'a\'b'`.
        if (c == u'\\' || c == quote)
            string += u'\\';
        string += c;
    }
    string += quote;
    // The string is then fitted to the attribute around it: a double-quoted value goes through
    // HtmlMarkup::quotesEscaped, a single-quoted one gets ' as &#39;, an unquoted one stays as it
    // is.
    if (delimiter == u'"')
        return HtmlMarkup::quotesEscaped(string);
    if (delimiter == u'\'')
        return string.replace(u'\'', QStringLiteral("&#39;"));
    return string;
}

// The script string the image takes inside an attribute value that starts at
// start: in the quote that does not end the value.
QString imageArgument(const QString &image, const QString &text, qsizetype start)
{
    const QChar first = start < text.size() ? text.at(start) : QChar();
    // A value opened with ' takes a double-quoted script string with any ' as an entity; otherwise
    // the string uses ', escaped for a double-quoted value or plain for an unquoted one. A start
    // past the end counts as unquoted.
    if (first == u'\'')
        return scriptString(image, u'"', first);
    return scriptString(image, u'\'', first == u'"' ? first : QChar());
}

} // namespace

const QString &rolloverScript()
{
    // Built once on first use; rolloverEdit both inserts it and looks for it by exact,
    // case-sensitive text, so a page holding the script with any difference gets another copy.
    static const QString script = lines({
        "<script language=\"JavaScript\">",
        "<!--",
        "function QRL_swapImgRestore() { ",
        "  var i,x,a=document.QRL_sr; ",
        "",
        "for(i=0;a&&i<a.length&&(x=a[i])&&x.oSrc;i++) ",
        "x.src=x.oSrc;",
        "}",
        "",
        "function QRL_preloadImages() { ",
        "  var d=document; if(d.images){ ",
        "if(!d.QRL_p) d.QRL_p=new Array();",
        "    var i,j=d.QRL_p.length,a=QRL_preloadImages.arguments;",
        " for(i=0; i<a.length; i++)",
        "    if (a[i].indexOf(\"#\")!=0){ d.QRL_p[j]=new Image; ",
        "d.QRL_p[j++].src=a[i];}}",
        "}",
        "",
        "function QRL_findObj(n, d) ",
        "{ ",
        "  var p,i,x;  if(!d) d=document; ",
        "if((p=n.indexOf(\"?\"))>0&&parent.frames.length) {",
        "    d=parent.frames[n.substring(p+1)].document; ",
        "n=n.substring(0,p);}",
        "  ",
        "if(!(x=d[n])&&d.all) ",
        "x=d.all[n]; ",
        "for(i=0;!x&&i<d.forms.length;i++) x=d.forms[i][n];",
        "  ",
        "for(i=0;!x&&d.layers&&i<d.layers.length;i++) x=QRL_findObj(n,d.layers[i].document); "
        "return x;",
        "}",
        "",
        "function QRL_swapImage() {",
        "  var i,j=0,x,a=QRL_swapImage.arguments; ",
        "document.QRL_sr=new Array; ",
        "for(i=0;i<(a.length-2);i+=3)",
        "   if ((x=QRL_findObj(a[i]))!=null){document.QRL_sr[j++]=x; ",
        "if(!x.oSrc) x.oSrc=x.src; x.src=a[i+2];}",
        "}",
        "//-->",
        "</script>",
    });
    return script;
}

QString rolloverLink(const RolloverValues &v)
{
    using HtmlMarkup::quotesEscaped;
    const QString href = v.link.isEmpty() ? QStringLiteral("#") : v.link;
    // Name "btn", images "a.gif" and "b.gif" and no link give `<a href="#"
    // onMouseOut="QRL_swapImgRestore()" onMouseOver="QRL_swapImage('btn','','b.gif',1)"><img
    // name="btn" border="0" src="a.gif"></a>`; QRL_swapImage reads triples while i < length - 2,
    // so of four arguments only 'btn','','b.gif' is used.
    return QStringLiteral("<a href=\"") + quotesEscaped(href)
           + QStringLiteral("\" onMouseOut=\"QRL_swapImgRestore()\" onMouseOver=\""
                            "QRL_swapImage(")
           + scriptString(v.name, u'\'') + QStringLiteral(",'',")
           + scriptString(v.secondImage, u'\'') + QStringLiteral(",1)\"><img name=\"")
           + quotesEscaped(v.name) + QStringLiteral("\" border=\"0\" src=\"")
           + quotesEscaped(v.firstImage) + QStringLiteral("\"></a>");
}

std::optional<EditMessage> rolloverMissing(const RolloverValues &v)
{
    // Only the hyperlink is optional.
    if (v.name.isEmpty() || v.firstImage.isEmpty() || v.secondImage.isEmpty())
        return EditMessage{QStringLiteral("One or more required fields missing"), assistant,
                           Prompter::Icon::Exclamation};
    return std::nullopt;
}

DocumentEdit rolloverEdit(const QString &text, std::optional<qsizetype> caret,
                          const RolloverValues &v)
{
    if (const auto missing = rolloverMissing(v))
        return DocumentEdit::refuse(*missing);

    EditedText doc(text, caret.value_or(0));
    // Checked on the unchanged page, so nothing inserted below can make the script look present.
    const bool hasScript = text.contains(rolloverScript());
    const qsizetype head = doc.find(QLatin1String("<head>"));
    const qsizetype html = doc.find(QLatin1String("<html>"));
    const qsizetype body = doc.find(QLatin1String("<body"));
    // A "<body" with no '>' after it is refused before anything changes, since the onload search
    // below needs the tag's end.
    if (body >= 0 && doc.find(QLatin1String(">"), body) < 0)
        return DocumentEdit::refuse(unfinished("<body> tag"));
    // A head without "</head>" is refused only when a body must be added after it.
    if (head >= 0 && body < 0 && doc.find(QLatin1String("</head>")) < 0)
        return DocumentEdit::refuse(unfinished("head"));

    if (head < 0) {
        // A missing head goes right after "<html>" (6 characters), or a new "<html>" and head go
        // at the very start.
        if (html >= 0)
            doc.insert(html + 6, QStringLiteral("\r\n<HEAD>\r\n\r\n</HEAD>"));
        else
            doc.insert(0, QStringLiteral("<html>\r\n<HEAD>\r\n</HEAD>\r\n"));
    }
    if (body < 0)
        doc.insert(doc.find(QLatin1String("</head>")) + 7, QStringLiteral("\r\n<body>\r\n"));
    if (caret)
        doc.insert(doc.caret(), rolloverLink(v));

    // The preload call goes into the body start tag only, whatever else the
    // page calls "onload".
    const qsizetype bodyTag = doc.find(QLatin1String("<body"));
    // Searched again because the inserts above move every position; the first "<body" and the
    // first '>' after it bound the tag.
    const qsizetype tagEnd = doc.find(QLatin1String(">"), bodyTag);
    const qsizetype onload = onloadAttribute(doc, bodyTag + 5, tagEnd);
    if (onload < 0) {
        // With no handler yet, `<body>` becomes `<body onLoad="QRL_preloadImages('b.gif')">`.
        doc.insert(tagEnd, QStringLiteral(" onLoad=\"QRL_preloadImages(")
                               + scriptString(v.secondImage, u'\'') + QStringLiteral(")\""),
                   false);
    } else {
        qsizetype value = valueStart(doc.text(), onload);
        const QString image = imageArgument(v.secondImage, doc.text(), value);
        const qsizetype call = doc.text().indexOf(QLatin1String("QRL_preloadImages("), onload);
        // A preload call inside this tag gets one more argument: `QRL_preloadImages('a.gif')`
        // becomes `QRL_preloadImages('a.gif','b.gif')`; a call outside the tag is left alone.
        if (call >= 0 && call < tagEnd) {
            const qsizetype close = doc.text().indexOf(u')', call);
            // Refusing here drops doc, so the inserts already made above never reach the page.
            if (close < 0 || close > tagEnd)
                return DocumentEdit::refuse(unfinished("onLoad handler"));
            doc.insert(close, u',' + image, false);
        } else {
            // Inserted after the opening quote, so the call runs first: `onload="init()"` becomes
            // `onload="QRL_preloadImages('b.gif');init()"`.
            if (doc.text().at(value) == u'"' || doc.text().at(value) == u'\'')
                ++value;
            doc.insert(value, QStringLiteral("QRL_preloadImages(") + image + QStringLiteral(");"),
                       false);
        }
    }

    if (!hasScript)
        doc.insert(doc.find(QLatin1String("<head>")) + 6, rolloverScript(), false);
    return doc.result();
}

RolloverDialog::RolloverDialog()
    : DialogFrame(QStringLiteral("rollover"), QStringLiteral("Insert Rollover Images : Quorl"))
{
    txtName = textField(QStringLiteral("txtName"));
    txtFirstImage = textField(QStringLiteral("txtFirstImage"));
    btnBrowseFirst = button(QStringLiteral("btnBrowseFirst"), QStringLiteral("Browse"));
    txtSecondImage = textField(QStringLiteral("txtSecondImage"));
    btnBrowseSecond = button(QStringLiteral("btnBrowseSecond"), QStringLiteral("Browse"));
    txtLink = textField(QStringLiteral("txtLink"));
    insert = button(QStringLiteral("insert"), QStringLiteral("Insert"));
    insert->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    const auto row = [this, grid](int r, const char *label, QLineEdit *field,
                                  QPushButton *browse) {
        grid->addWidget(new QLabel(QLatin1String(label), this), r, 0);
        grid->addWidget(field, r, 1);
        if (browse)
            grid->addWidget(browse, r, 2);
    };
    row(0, "Name", txtName, nullptr);
    row(1, "First Image", txtFirstImage, btnBrowseFirst);
    row(2, "Second Image", txtSecondImage, btnBrowseSecond);
    row(3, "Hyperlink", txtLink, nullptr);
    grid->addWidget(insert, 4, 2);
    txtName->setMinimumWidth(260);

    connect(btnBrowseFirst, &QPushButton::clicked, this, [this] { browse(txtFirstImage); });
    connect(btnBrowseSecond, &QPushButton::clicked, this, [this] { browse(txtSecondImage); });
    connect(txtName, &QLineEdit::textChanged, this, &RolloverDialog::dropBlanks);
    connect(insert, &QPushButton::clicked, this, &RolloverDialog::onInsert);
}

RolloverValues RolloverDialog::values() const
{
    return {txtName->text(), txtFirstImage->text(), txtSecondImage->text(), txtLink->text()};
}

void RolloverDialog::browse(QLineEdit *field)
{
    if (comdlg.ShowOpen() && !comdlg.FileName.isEmpty())
        field->setText(comdlg.FileName);
}

void RolloverDialog::dropBlanks()
{
    // The name is looked up by the swap script, so it holds no blanks.
    QString name = txtName->text();
    // setText below emits textChanged and re-enters this slot; this early return ends that second
    // call.
    if (!name.contains(u' '))
        return;
    const int caret = txtName->cursorPosition();
    name.remove(u' ');
    txtName->setText(name);
    // The caret keeps its place, cut to the shorter text: "my btn" with the caret at 6 becomes
    // "mybtn" with the caret at 5.
    txtName->setCursorPosition(std::min<int>(caret, name.size()));
}

void RolloverDialog::onInsert()
{
    const RolloverValues v = values();
    // The page of the view showing when Insert is clicked takes the rollover.
    const auto target = WholeDocument::showing(this, false);
    // With no view showing nothing happens, not even the field check.
    if (!target)
        return;
    if (const auto missing = rolloverMissing(v)) {
        missing->show();
        return;
    }
    // A present target holding nullptr sends the insert to the source view below.
    ComposerView *composer = *target;
    constexpr auto rewrites = GeneratorRewrite::Rewrites(GeneratorRewrite::OwnGenerator
                                                         | GeneratorRewrite::Engine2800);
    // The wait for the page may close this dialog.
    const QPointer<RolloverDialog> self(this);
    bool done = false;
    if (composer) {
        // The composer puts the link at its own caret, in the same step as
        // the script, so one Undo never leaves a link without its script.
        done = WholeDocument::apply(composer, rewrites, rolloverLink(v),
                                    [&](const QString &text, qsizetype) {
                                        return rolloverEdit(text, std::nullopt, v);
                                    });
    } else if (InsertRoute::readySource(this, rolloverLink(v))) {
        const qsizetype caret = SourceView::instance()->area->selStart();
        done = WholeDocument::apply(nullptr, rewrites, [&](const QString &text) {
            return rolloverEdit(text, caret, v);
        });
    }
    // Closes only after a successful edit and only if the wait did not already close it.
    if (done && self)
        unload();
}
