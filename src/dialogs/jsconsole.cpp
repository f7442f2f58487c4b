/*
 * Builds a console where the user picks a page element, then an event, then an action, and
 * collects the resulting handler markup in a code area. Choosing an element opens that element's
 * own dialog through Openers, preset with compOrEdit set to jsc. The events list becomes usable
 * only while the code area holds text. Each action click writes one handler attribute at the code
 * area's selection and removes its event from the list. OK appends ">" and inserts the whole code.
 * Unloading the console closes every field dialog it opened that still carries the jsc preset.
 */
#include "dialogs/jsconsole.h"

#include "document/openers.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Preset value given to field dialogs opened from here; closeFieldDialogs looks for it to tell
// those windows from the same dialogs opened for other uses.
const QString jsc = QStringLiteral("jsc");

} // namespace

// Each entry holds the text shown in the list, the events offered for it, the dialog to open, and
// an option preset that is empty when none applies. For example, "Password" opens formTextbox with
// radYes preset to true. The table is built once, and its order is the order of the element list.
const QList<ConsoleElement> &consoleElements()
{
    static const QList<ConsoleElement> elements = {
        {"Button", {"click", "blur", "focus", "mouseDown", "mouseUp", "mouseOver"}, "formButton",
         "radButton"},
        {"CheckBox", {"click", "blur", "focus"}, "formRadChk", "radCheckbox"},
        {"File Upload", {"change", "blur", "focus"}, "formFile", {}},
        {"Form", {"submit", "reset"}, "formForm", {}},
        {"Hyperlink",
         {"click", "dblClick", "mouseDown", "mouseUp", "mouseOver", "mouseOut", "keyDown",
          "keyUp", "keyPress"},
         "hyperlinks", {}},
        {"Image", {"abort", "error", "load", "keyDown", "keyUp", "keyPress"}, "frmImage", {}},
        {"Password", {"blur", "focus"}, "formTextbox", "radYes"},
        {"Radio", {"click", "blur", "focus"}, "formRadChk", "radRadio"},
        {"Reset", {"click", "blur", "focus"}, "formButton", "radReset"},
        {"Submit", {"click", "blur", "focus"}, "formButton", "radSubmit"},
        {"TextArea", {"blur", "focus", "change", "select", "keyDown", "keyUp", "keyPress"},
         "formTextArea", {}},
        {"TextBox", {"blur", "focus", "change", "select"}, "formTextbox", "radNo"},
    };
    return elements;
}

// These texts are matched exactly by actionQuestion and handlerAttribute, so renaming one here
// changes what those functions return for it.
const QStringList &consoleActions()
{
    static const QStringList actions = {"alert", "close window", "confirm", "open url",
                                        "prompt"};
    return actions;
}

// The empty result for "close window", or for any other text, tells addHandler to ask nothing.
QString actionQuestion(const QString &action)
{
    if (action == u"alert")
        return QStringLiteral("Enter the message that you would like to display");
    if (action == u"open url")
        return QStringLiteral("Enter the URL to which you want to navigate");
    if (action == u"prompt")
        return QStringLiteral("Enter the prompt message");
    if (action == u"confirm")
        return QStringLiteral("Enter the confirmation message");
    return QString();
}

// Escapes typed text for a single-quoted script string that sits inside a double-quoted attribute.
// For example, It's "x" becomes It\'s &quot;x&quot;. The reserve leaves room for a quarter of the
// characters to grow.
QString scriptString(const QString &typed)
{
    QString out;
    out.reserve(typed.size() + typed.size() / 4);
    for (const QChar c : typed) {
        switch (c.unicode()) {
        // Backslash and apostrophe are escaped for the script, so a typed apostrophe cannot end
        // the string literal.
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\'':
            out += QLatin1String("\\'");
            break;
        // The attribute's own quoting: the page's parser gives the script
        // back the plain character.
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Returns an on-event attribute with a trailing space, so that further attributes can follow. For
// example, alert, click and Hi give onclick="alert('Hi')" followed by a space. For prompt, a
// non-empty default text becomes a second quoted argument. An unknown action gives an empty
// string.
QString handlerAttribute(const QString &action, const QString &event, const QString &typed,
                         const QString &defaultText)
{
    // The event name is used exactly as listed, so "mouseOver" becomes "onmouseOver".
    const QString start = QStringLiteral("on") + event + QStringLiteral("=\"");
    const QString m = scriptString(typed);
    if (action == u"alert")
        return start + QStringLiteral("alert('") + m + QStringLiteral("')\" ");
    if (action == u"open url")
        return start + QStringLiteral("window.location='") + m + QStringLiteral("'\" ");
    if (action == u"confirm")
        return start + QStringLiteral("confirm('") + m + QStringLiteral("')\" ");
    if (action == u"close window")
        return start + QStringLiteral("window.close()\" ");
    if (action == u"prompt") {
        QString text = start + QStringLiteral("prompt('") + m + u'\'';
        if (!defaultText.isEmpty())
            text += QStringLiteral(",'") + scriptString(defaultText) + u'\'';
        return text + QStringLiteral(")\"");
    }
    return QString();
}

JSConsole::JSConsole()
    : DialogFrame(QStringLiteral("JSConsole"), QStringLiteral("JavaScript Console : Quorl"))
{
    // Puts each list in its own captioned group box in row 0 of the grid, at the given column. The
    // object name makes the list findable by name.
    const auto list = [this](const char *name, const char *frame, QGridLayout *grid,
                             int column) {
        auto *box = new QGroupBox(QLatin1String(frame), this);
        auto *inner = new QVBoxLayout(box);
        auto *widget = new QListWidget(box);
        widget->setObjectName(QLatin1String(name));
        inner->addWidget(widget);
        grid->addWidget(box, 0, column);
        return widget;
    };
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QGridLayout;
    layout->addLayout(lists);
    theListOfItems = list("theListOfItems", "What would you like to insert?", lists, 0);
    theListOfEvents = list("theListOfEvents", "When should it happen?", lists, 1);
    listToBeDone = list("listToBeDone", "What should happen?", lists, 2);
    for (const ConsoleElement &element : consoleElements()) {
        // Items are added in table order, so chooseElement can map a clicked text back to its
        // table entry.
        auto *item = new QListWidgetItem(element.item, theListOfItems);
        // An element whose dialog is not built yet cannot be chosen.
        if (!Openers::available({element.dialog, {}, {}}))
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    listToBeDone->addItems(consoleActions());
    // Every element type in sight at once.
    theListOfItems->setMinimumHeight(theListOfItems->sizeHintForRow(0) * theListOfItems->count()
                                     + 2 * theListOfItems->frameWidth());
    // The events list is enabled by the changed handler below once the code area is non-empty.
    theListOfEvents->setEnabled(false);

    theCode = new SourceArea(this);
    theCode->setObjectName(QStringLiteral("theCode"));
    theCode->setMinimumHeight(110);
    theCode->setAccessibleName(QStringLiteral("Code"));  // it stands without a label
    layout->addWidget(theCode);

    btnIns = button(QStringLiteral("btnIns"), QStringLiteral("Insert different"));
    btnok = button(QStringLiteral("btnok"), QStringLiteral("OK"));
    btnCancel = button(QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnIns);
    buttons->addStretch();
    buttons->addWidget(btnok);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(560, 420);

    // Not on a change of the current item: focus alone makes the first item
    // current, and that is no choice of the user's.
    // Enter stands for a click; the list's own activation would come twice
    // with a mouse click on some desktops.
    connect(theListOfItems, &QListWidget::itemClicked, this, &JSConsole::chooseElement);
    connect(listToBeDone, &QListWidget::itemClicked, this, &JSConsole::addHandler);
    // Both Return keys are bound, and each binding is a widget shortcut, so it fires only while
    // its own list has focus.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        new QShortcut(key, theListOfItems,
                      [this] { chooseElement(theListOfItems->currentItem()); },
                      Qt::WidgetShortcut);
        new QShortcut(key, listToBeDone, [this] { addHandler(listToBeDone->currentItem()); },
                      Qt::WidgetShortcut);
    }
    // Empty code disables the events list again, so addHandler refuses until text is back.
    connect(theCode, &SourceArea::changed, this,
            [this] { theListOfEvents->setEnabled(!theCode->text().isEmpty()); });
    connect(btnok, &QPushButton::clicked, this, &JSConsole::onOk);
    connect(btnIns, &QPushButton::clicked, this, &JSConsole::onInsertDifferent);
    connect(btnCancel, &QPushButton::clicked, this, &DialogFrame::unload);
}

// Closing from the destructor covers a console that is destroyed without first being hidden while
// unloaded. Because m_opened is cleared, a second call does nothing.
JSConsole::~JSConsole()
{
    if (!WindowDirectory::isLoaded(objectName()))
        closeFieldDialogs();
}

QString JSConsole::code() const
{
    return theCode->text();
}

void JSConsole::setCode(const QString &text)
{
    theCode->setText(text);
}

void JSConsole::setSelText(const QString &text)
{
    theCode->setSelText(text);
}

qsizetype JSConsole::selStart() const
{
    return theCode->selStart();
}

// The start is set before the length, so the length counts from the new start.
void JSConsole::select(qsizetype start, qsizetype length)
{
    theCode->setSelStart(start);
    theCode->setSelLength(length);
}

void JSConsole::focusCode()
{
    theCode->setFocus();
}

// Ignores a null item, a disabled list and a disabled item. The list stays disabled after a choice
// until onInsertDifferent, so only one element is worked on at a time. A valid choice clears the
// code, offers that element's events, and opens its dialog with compOrEdit set to jsc plus any
// option preset. That dialog is recorded once in m_opened for closing later.
void JSConsole::chooseElement(QListWidgetItem *item)
{
    if (!item || !theListOfItems->isEnabled() || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const auto &elements = consoleElements();
    // The lookup goes by display text, so the list texts and the table texts must stay equal.
    const auto element = std::find_if(elements.begin(), elements.end(), [item](const auto &e) {
        return e.item == item->text();
    });
    if (element == elements.end())
        return;
    theListOfEvents->clear();
    setCode(QString());
    theListOfEvents->addItems(element->events);
    Openers::Opener opener{element->dialog, {{QStringLiteral("compOrEdit"), jsc}}, {}};
    if (!element->option.isEmpty())
        opener.presets.append({element->option, true});
    theListOfItems->setEnabled(false);
    if (!m_opened.contains(element->dialog))
        m_opened.append(element->dialog);
    Openers::open(opener, QString(), Openers::origin(this));
}

// Needs an event selected in an enabled events list; otherwise the user gets a message and nothing
// changes. When the action has a question, a cancelled or empty answer stops it. Prompt also asks
// for an optional default text, and cancelling that gives no default. The attribute replaces the
// code area's selection.
void JSConsole::addHandler(QListWidgetItem *action)
{
    if (!action)
        return;
    const QList<QListWidgetItem *> chosen = theListOfEvents->selectedItems();
    if (chosen.isEmpty() || !theListOfEvents->isEnabled()) {
        Prompter::tell(QStringLiteral("Please select an event first"),
                       QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
        return;
    }
    QListWidgetItem *event = chosen.first();
    const QString name = action->text();
    const QString title = QStringLiteral("Quorl Vevevodi");
    QString typed;
    QString defaultText;
    const QString question = actionQuestion(name);
    if (!question.isEmpty()) {
        // value_or turns a cancelled input into an empty string, so cancelling and entering
        // nothing both end here.
        typed = Prompter::instance().input(question, title, QString()).value_or(QString());
        if (typed.isEmpty())
            return;
        if (name == u"prompt")
            defaultText = Prompter::instance()
                              .input(QStringLiteral("Enter the default text (Optional)"), title,
                                     QString())
                              .value_or(QString());
    }
    setSelText(handlerAttribute(name, event->text(), typed, defaultText));
    // Each event takes one handler; no other event stands chosen in its place.
    delete event;
    theListOfEvents->setCurrentItem(nullptr);
    theListOfEvents->clearSelection();
}

// The ">" goes in before code() is read, so it becomes part of the inserted markup, placed after
// the handler attributes typed in.
void JSConsole::onOk()
{
    setSelText(QStringLiteral(">"));
    InsertHtml(code());
    unload();
}

// Lets the user start over with another element: the code is emptied and the element list accepts
// a click again.
void JSConsole::onInsertDifferent()
{
    setCode(QString());
    theListOfItems->setEnabled(true);
}

// Only windows that are still loaded and still have compOrEdit set to jsc are unloaded, so a
// dialog that was reopened for another use stays open.
void JSConsole::closeFieldDialogs()
{
    for (const QString &dialog : std::as_const(m_opened)) {
        const QWidget *window = WindowDirectory::loaded(dialog);
        if (window && window->property("compOrEdit").toString() == jsc)
            WindowDirectory::unload(dialog);
    }
    m_opened.clear();
}

// A hide while the console is still registered as loaded leaves the field dialogs open.
void JSConsole::hideEvent(QHideEvent *event)
{
    DialogFrame::hideEvent(event);
    if (!WindowDirectory::isLoaded(objectName()))
        closeFieldDialogs();
}
