/*
 * Provides the tag pane beside the source text: a search box, a list of HTML tags or CSS entries,
 * two buttons that reload the list from a reference file, and two buttons that pop up menus. The
 * TagList functions are helpers without widgets. They cover the built-in starting list, a
 * case-insensitive search, the mapping of some tags to menu commands, the text inserted for an
 * HTML or CSS entry, and the reading of a library file. TagListPane ties these together. Its mode,
 * set by the HTML or CSS button, decides how a double-clicked entry is inserted, and most actions
 * hand focus back to the window's text.
 */
#include "source/taglist.h"

#include "dialogs/listeditor.h"
#include "document/menubuilder.h"
#include "platform/plaintext.h"
#include "platform/programfolder.h"
#include "platform/prompter.h"
#include "platform/regularfile.h"
#include "platform/sourcearea.h"
#include "platform/textfiles.h"
#include "source/sourcewindow.h"

#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace TagList {

namespace {

// A library file of 32768 bytes or more is refused before any of it is read.
constexpr qint64 kLibraryLimit = 32768;

} // namespace

const QStringList &initialEntries()
{
    // The list is built once, on the first call, and the same object is returned on every later
    // call.
    static const QStringList entries = [] {
        const std::pair<const char *, const char *> groups[] = {
            {"Basic Tags", "<!DOCTYPE> <html> <body> <h1> <h2> <h3> <h4> <h5> <h6> <p> <br> <hr> "
                           "<!--...-->"},
            {"Char Format", "<b> <font> <i> <em> <big> <strong> <small> <sup> <sub> <bdo> <u>"},
            {"Output", "<pre> <code> <tt> <kbd> <var> <dfn> <samp> <xmp>"},
            {"Blocks", "<acronym> <abbr> <address> <blockquote> <center> <q> <cite> <ins> <del> "
                       "<s> <strike>"},
            {"Links", "<a> <link>"},
            {"Frames", "<frame> <frameset> <noframes> <iframe>"},
            {"Input", "<form> <input> <textarea> <button> <select> <optgroup> <option> <label> "
                      "<fieldset> <legend> <isindex>"},
            {"Lists", "<ul> <ol> <li> <dir> <dl> <dt> <dd> <menu>"},
            {"Images", "<img> <map> <area>"},
            {"Tables", "<table> <caption> <th> <tr> <td> <thead> <tbody> <tfoot> <col> "
                       "<colgroup>"},
            {"Styles", "<style> <div> <span>"},
            {"Meta Info", "<head> <title> <meta> <base> <basefont>"},
            {"Programming", "<script> <noscript> <applet> <object> <param>"},
        };
        QStringList list;
        for (const auto &[heading, tags] : groups) {
            // Groups are separated by two empty entries, and each heading is followed by one. For
            // example, the Links group adds "", "", "Links", "", "<a>", "<link>".
            if (!list.isEmpty())
                list << QString() << QString();
            list << QString::fromLatin1(heading) << QString();
            // The tag strings hold single spaces only, so splitting on one space yields no empty
            // tags.
            list << QString::fromLatin1(tags).split(u' ');
        }
        return list;
    }();
    return entries;
}

qsizetype search(const QStringList &entries, const QString &text)
{
    // The idle text never searches, so restoring it when the box loses focus leaves the current
    // row where it is.
    if (text == idleText)
        return -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Headings are searched as well as tags, and the first hit wins. For example, "tab"
        // selects the "Tables" heading, because it comes before "<table>".
        if (!entries.at(i).isEmpty() && entries.at(i).contains(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QString commandFor(const QString &entry)
{
    static const QHash<QString, QString> commands = {
        {"<img>", "mnuImage"},       {"<table>", "mnuInsTable"}, {"<tr>", "mnuinsrowcol"},
        {"<font>", "mnuFont"},       {"<a>", "mnuHyperlink"},    {"<textarea>", "mnuTextArea"},
        {"<button>", "mnuButton"},   {"<select>", "mnuDropDown"},
        {"<fieldset>", "mnuFieldSet"}, {"<ul>", "mnuBullets"},   {"<ol>", "mnuNumbering"},
    };
    // Entries without a command get an empty string from value(), and callers read that as "insert
    // the entry as text".
    return commands.value(entry);
}

std::optional<QString> htmlInsertion(const QString &entry, const QString &sel)
{
    // The declaration and every void element: none of them has an end tag.
    static const QStringList alone = {
        "<!DOCTYPE>", "<area>", "<base>", "<basefont>", "<bgsound>", "<br>", "<col>",
        "<embed>", "<frame>", "<hr>", "<img>", "<input>", "<isindex>", "<keygen>",
        "<link>", "<meta>", "<param>", "<source>", "<track>", "<wbr>"};
    // Headings, CSS entries and tags that open a dialog produce nothing here.
    if (!entry.startsWith(u'<') || !commandFor(entry).isEmpty())
        return std::nullopt;
    if (alone.contains(entry))
        return entry + sel;
    if (entry == u"<!--...-->")
        return QStringLiteral("<!--") + sel + QStringLiteral("-->");
    // The end tag is built from the entry itself. For example, "<b>" with the selection "x" gives
    // "<b>x</b>".
    return entry + sel + u'<' + u'/' + entry.mid(1);
}

std::optional<QString> cssInsertion(const QString &entry)
{
    if (entry.isEmpty())
        return std::nullopt;
    const QChar first = entry.at(0);
    // An entry is inserted only when it starts with ':' or with a lowercase letter. For example,
    // "color" goes in, while a capitalised heading or an entry starting with '{' does not.
    if (first == u':' || first != first.toUpper())
        return entry;
    return std::nullopt;
}

bool readLibrary(const QString &path, QStringList *lines, bool *cleared)
{
    *cleared = false;
    const QFileInfo info(path);
    // A path that is not a regular file, or a file that is too large, returns false with cleared
    // still false, so the shown list stays.
    if (!info.isFile() || info.size() >= kLibraryLimit)
        return false;
    *cleared = true;
    lines->clear();
    QByteArray bytes;
    if (!RegularFile::readAll(path, &bytes))
        return false;
    // Decoding and then normalising to CRLF lets a single split handle files with any line ending.
    QString text = TextFiles::toCrLf(TextFiles::decode(bytes));
    // A last line break ends the last line; it does not start another.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    // An empty file leaves an empty list, rather than a list holding one empty entry.
    if (!text.isEmpty())
        *lines = text.split(QStringLiteral("\r\n"));
    return true;
}

} // namespace TagList

TagListPane::TagListPane(SourceWindow *window)
    : QWidget(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("tagListPane"));
    setFixedWidth(150);

    txtSearchTag = new QLineEdit(TagList::idleText, this);
    txtSearchTag->setObjectName(QStringLiteral("txtSearchTag"));
    txtSearchTag->setAccessibleName(QStringLiteral("Search Tag"));
    txtSearchTag->setToolTip(QStringLiteral("Enter the tag here, and it'll get selected below"));
    // The filter clears the box when it is clicked and puts the idle text back when focus leaves.
    txtSearchTag->installEventFilter(this);

    lstAllTags = new QListWidget(this);
    lstAllTags->setObjectName(QStringLiteral("lstAllTags"));
    lstAllTags->setAccessibleName(QStringLiteral("Tags"));
    lstAllTags->setFont(QFont(QStringLiteral("Arial"), 9));
    // The built-in list is shown until a reference button loads a file.
    lstAllTags->addItems(TagList::initialEntries());

    // The search box and the list take the tooltip colours.
    QPalette tip = palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    txtSearchTag->setPalette(tip);
    lstAllTags->setPalette(tip);

    auto button = [this](const char *caption, const char *name) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        // With no focus of their own, the buttons never take the keyboard away from the text.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnQBHtml = button("HTML", "btnQBHtml");
    btnQBCss = button("CSS", "btnQBCss");
    btnQBTables = button("Tables", "btnQBTables");
    btnQBForms = button("Forms", "btnQBForms");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(txtSearchTag);
    layout->addWidget(lstAllTags, 1);
    for (QPushButton *b : {btnQBHtml, btnQBCss, btnQBTables, btnQBForms})
        layout->addWidget(b);
    // setMode paints the reference buttons, so it can only run once they exist.
    setMode(Mode::Html);

    connect(btnQBHtml, &QPushButton::clicked, this, [this] { pressReference(Mode::Html); });
    connect(btnQBCss, &QPushButton::clicked, this, [this] { pressReference(Mode::Css); });
    connect(btnQBTables, &QPushButton::clicked, this, [this] { popup("mnuTable"); });
    connect(btnQBForms, &QPushButton::clicked, this, [this] { popup("mnuForm"); });
    connect(lstAllTags, &QListWidget::itemClicked, this, &TagListPane::onClick);
    connect(lstAllTags, &QListWidget::itemDoubleClicked, this, &TagListPane::onDoubleClick);
    connect(txtSearchTag, &QLineEdit::textChanged, this, &TagListPane::onSearch);
}

void TagListPane::setMode(Mode mode)
{
    m_mode = mode;
    // The pressed reference button looks sunk in; the other stands out.
    const bool html = mode == Mode::Html;
    // Only the Button colour role changes; the rest of each button's palette is kept.
    auto paint = [](QPushButton *b, QPalette::ColorRole role) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, p.color(role));
        b->setPalette(p);
    };
    paint(btnQBHtml, html ? QPalette::Midlight : QPalette::Light);
    paint(btnQBCss, html ? QPalette::Light : QPalette::Midlight);
}

void TagListPane::LoadTagList(const QString &path)
{
    QStringList lines;
    bool cleared = false;
    const bool ok = TagList::readLibrary(path, &lines, &cleared);
    // The list is replaced only when readLibrary got past its checks. Any false result, whether
    // from the checks or from the read, shows the library message.
    if (cleared) {
        lstAllTags->clear();
        lstAllTags->addItems(lines);
    }
    if (!ok) {
        Prompter::tell(TagList::libraryMessage, QStringLiteral("Assistant: Quorl"),
                       Prompter::Icon::Critical);
    }
}

void TagListPane::pressReference(Mode mode)
{
    // The path is resolved under the program folder. The mode changes even when loading failed.
    LoadTagList(ProgramFolder::resolve(mode == Mode::Html ? QStringLiteral("misc/htmlRef.lib")
                                                          : QStringLiteral("misc/cssRef.lib")));
    setMode(mode);
    m_window->area->setFocus();
}

void TagListPane::popup(const QString &menuName)
{
    // The menu is looked up by object name among the window's children. If none matches, nothing
    // pops up, but focus still returns to the text.
    if (QMenu *menu = m_window->findChild<QMenu *>(menuName))
        Prompter::instance().popupMenu(menu, QCursor::pos());
    m_window->area->setFocus();
}

void TagListPane::onClick()
{
    // With no current item the entry is empty. Panel 1 keeps showing the entry until the next text
    // change puts the ready text back.
    const QString entry = lstAllTags->currentItem() ? lstAllTags->currentItem()->text()
                                                    : QString();
    PlainText::setToolTip(lstAllTags, entry);
    m_window->setPanelText(1, entry);
}

void TagListPane::onDoubleClick()
{
    if (m_mode == Mode::Html)
        InsertListTag();
    else
        InsertListCss();
    m_window->area->setFocus();
}

void TagListPane::InsertListTag()
{
    const QString entry = lstAllTags->currentItem() ? lstAllTags->currentItem()->text()
                                                    : QString();
    // A mapped tag triggers its menu item. The method returns even when that item is not found, so
    // a mapped tag is never inserted as plain text.
    const QString command = TagList::commandFor(entry);
    if (!command.isEmpty()) {
        if (QAction *item = Menus::find(m_window, command))
            item->trigger();
        return;
    }
    // Other tags wrap the current selection and go through insertMarkup, which may refuse inside
    // SVG or MathML and converts the markup for XHTML pages.
    if (const auto text = TagList::htmlInsertion(entry, m_window->area->selText()))
        m_window->insertMarkup(*text);
}

void TagListPane::InsertListCss()
{
    const QString entry = lstAllTags->currentItem() ? lstAllTags->currentItem()->text()
                                                    : QString();
    // CSS text replaces the selection directly, without passing through insertMarkup.
    if (const auto text = TagList::cssInsertion(entry))
        m_window->area->setSelText(*text);
}

void TagListPane::onSearch(const QString &text)
{
    // The search reads the list as it is now, so it also works after a reference file has been
    // loaded. When nothing matches, the current row stays where it is.
    const qsizetype found = TagList::search(listEntries(lstAllTags), text);
    if (found >= 0)
        lstAllTags->setCurrentRow(int(found));
}

bool TagListPane::eventFilter(QObject *watched, QEvent *event)
{
    // Every event is still passed on to QWidget::eventFilter, so the box handles clicks and focus
    // changes as usual.
    if (watched == txtSearchTag) {
        if (event->type() == QEvent::MouseButtonPress)
            txtSearchTag->clear();
        else if (event->type() == QEvent::FocusOut)
            txtSearchTag->setText(TagList::idleText);
    }
    return QWidget::eventFilter(watched, event);
}
