/*
 * Opens dialogs from data and remembers where each one came from, keeping all of that state as
 * dynamic properties on the widgets themselves. open touches the dialog through WindowDirectory
 * and records its origin and that origin's page number. It then writes each preset through write,
 * and for a text box given the selection it also records the markup. bindAll wires menu items to
 * open. A text box can carry three properties (the markup, the text shown with it, and the
 * selection as given), so content and showsSelection can later tell whether the user has changed
 * the box. Origins are held as QPointer, so a destroyed origin reads back as nullptr.
 */
#include "document/openers.h"

#include "document/documentstate.h"

#include "platform/htmleditview.h"
#include "platform/windowdirectory.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace Openers {

namespace {

// The markup a text box stands for, and the text it showed when given it.
const char *const kMarkup = "qvSelectionMarkup";
const char *const kShown = "qvSelectionShown";
// Holds a QPointer, which becomes null when that window is destroyed; originGone relies on this.
const char *const kOrigin = "qvOrigin";
// The page the origin's document held then.
const char *const kPage = "qvOriginPage";
// The selection a box was preset with, markup or not.
const char *const kGiven = "qvSelectionGiven";

// A null html clears both properties, so markupOf returns null and content falls back to the text.
// The shown text is read from the box, so callers set the text before calling this.
void keepMarkup(QLineEdit *box, const QString &html)
{
    box->setProperty(kMarkup, html.isNull() ? QVariant() : QVariant(html));
    box->setProperty(kShown, html.isNull() ? QVariant() : QVariant(box->text()));
}

// bindAll uses this so the selection callback runs only for openers with at least one preset
// valued as the selection placeholder.
bool presetsSelection(const Opener &opener)
{
    return std::any_of(opener.presets.cbegin(), opener.presets.cend(),
                       [](const Preset &p) { return p.value.toString() == selection; });
}

// The markup while the box shows the text it was given with it, else null.
QString markupOf(const QLineEdit *box)
{
    // Example: a box given "abc" with markup "<b>abc</b>" returns that markup; once the user types
    // "abcd" the texts differ and null comes back, so content returns "abcd".
    const QVariant html = box->property(kMarkup);
    if (html.isValid() && box->text() == box->property(kShown).toString())
        return html.toString();
    return QString();
}

} // namespace

// kGiven is recorded even when html is null, so showsSelection still works for a plain-text
// selection whose markup keepMarkup cleared.
void markSelection(QLineEdit *box, const QString &html)
{
    keepMarkup(box, html);
    box->setProperty(kGiven, box->text());
}

// A window without that field is skipped silently. The text is set first so markSelection records
// it as given, with no markup.
void presetSelection(QWidget *window, const QString &field, const QString &text)
{
    if (auto *box = window->findChild<QLineEdit *>(field)) {
        box->setText(text);
        markSelection(box, QString());
    }
}

bool showsSelection(const QLineEdit *box)
{
    // A box never given a selection has no kGiven and never counts as showing one, even when its
    // text is empty.
    const QVariant given = box->property(kGiven);
    return given.isValid() && box->text() == given.toString();
}

QString content(const QLineEdit *box)
{
    const QString html = markupOf(box);
    return html.isNull() ? box->text() : html;
}

// The target's kGiven is set only while the source still shows its selection. When the user has
// edited the source, markupOf(from) is null too, so the target gets plain text that counts as the
// user's.
void carry(const QLineEdit *from, QLineEdit *to)
{
    to->setText(from->text());
    keepMarkup(to, markupOf(from));
    to->setProperty(kGiven, showsSelection(from) ? QVariant(to->text()) : QVariant());
}

bool available(const Opener &opener)
{
    return WindowDirectory::isRegistered(opener.dialog)
           && (opener.shows.isEmpty() || WindowDirectory::isRegistered(opener.shows));
}

bool write(QWidget *window, const QString &field, const QVariant &value)
{
    // Caption is matched first, so a window property or child named Caption is never reached.
    if (field == u"Caption") {
        window->setWindowTitle(value.toString());
        return true;
    }
    // Example: "list.ListIndex" splits into name "list" and member "ListIndex"; "txtName" has no
    // dot, so it is the whole name with an empty member.
    const qsizetype dot = field.indexOf(u'.');
    const QString name = dot < 0 ? field : field.left(dot);
    const QString member = dot < 0 ? QString() : field.mid(dot + 1);

    // A window property wins over a child control of the same name, and only for a field without a
    // member.
    if (member.isEmpty() && window->metaObject()->indexOfProperty(qPrintable(name)) >= 0)
        return window->setProperty(qPrintable(name), value);

    QWidget *control = window->findChild<QWidget *>(name);
    if (!control)
        return false;
    if (member == u"Enabled") {
        control->setEnabled(value.toBool());
        return true;
    }
    // Only list widgets and combo boxes take an index; any other control makes the write fail.
    if (member == u"ListIndex") {
        if (auto *list = qobject_cast<QListWidget *>(control))
            list->setCurrentRow(value.toInt());
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setCurrentIndex(value.toInt());
        else
            return false;
        return true;
    }
    // Any other member is refused rather than written as the control's value.
    if (!member.isEmpty())
        return false;
    // The control's type decides what the value means: text for text boxes, checked state for
    // buttons, document HTML for the edit view. Any other kind of control fails.
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->setText(value.toString());
        keepMarkup(line, QString());  // a text of its own stands for itself
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->setPlainText(value.toString());
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->setPlainText(value.toString());
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setChecked(value.toBool());
    else if (auto *view = qobject_cast<HtmlEditView *>(control))
        view->setDocumentHtml(value.toString());
    else
        return false;
    return true;
}

void bindAll(QWidget *window, const QList<QPair<QString, Opener>> &table,
             const std::function<Selection()> &selection)
{
    // Items are found by object name. A missing item asserts in debug builds and is skipped
    // otherwise; an item whose windows are not registered is left as it was.
    for (const auto &[itemName, opener] : table) {
        QAction *action = window->findChild<QAction *>(itemName);
        Q_ASSERT_X(action, "Openers::bindAll", qPrintable(itemName));
        if (!action || !available(opener))
            continue;
        action->setEnabled(true);
        const bool reads = presetsSelection(opener);
        QObject::connect(action, &QAction::triggered, window,
                         [window, opener, selection, reads] {
                             // An opener without the placeholder, or a null callback, gets an
                             // empty Selection.
                             open(opener, reads && selection ? selection() : Selection(),
                                  window);
                         });
    }
}

// Shown first, then raised and activated.
void showWindow(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// A null origin clears both properties. A page number is recorded only for an origin that is a
// DocumentWindow, so pageReplaced stays false for any other origin.
void setOrigin(QWidget *window, QWidget *origin)
{
    window->setProperty(kOrigin, origin ? QVariant::fromValue(QPointer<QWidget>(origin))
                                        : QVariant());
    auto *document = dynamic_cast<DocumentWindow *>(origin);
    window->setProperty(kPage, document ? QVariant(document->documentState().pageNumber())
                                        : QVariant());
}

// Example: opened while the origin held page 3 and that origin now holds page 4, this gives true.
// It gives false when the origin is gone or no page was recorded.
bool pageReplaced(const QWidget *window)
{
    const QVariant page = window ? window->property(kPage) : QVariant();
    auto *document = dynamic_cast<DocumentWindow *>(origin(window));
    return page.isValid() && document
           && page.toULongLong() != document->documentState().pageNumber();
}

QWidget *origin(const QWidget *window)
{
    return window ? window->property(kOrigin).value<QPointer<QWidget>>().data() : nullptr;
}

// Tells a window whose origin has been destroyed (the property is set but its QPointer is null)
// from one opened with no origin at all.
bool originGone(const QWidget *window)
{
    return window && window->property(kOrigin).isValid() && !origin(window);
}

// Both raw properties are copied, invalid ones included, so a from with no origin clears to's
// origin.
void passOrigin(const QWidget *from, QWidget *to)
{
    if (from && to) {
        to->setProperty(kOrigin, from->property(kOrigin));
        to->setProperty(kPage, from->property(kPage));
    }
}

// Returns silently when the dialog cannot be touched. The origin is recorded before any preset is
// written.
void open(const Opener &opener, const Selection &selected, QWidget *origin)
{
    QWidget *dialog = WindowDirectory::touch(opener.dialog);
    if (!dialog)
        return;
    setOrigin(dialog, origin);
    for (const Preset &preset : opener.presets) {
        // Markup is recorded only after a successful write to a QLineEdit, because markSelection
        // reads the text already in the box.
        const bool isSelection = preset.value.toString() == selection;
        const QVariant value = isSelection ? QVariant(selected.text) : preset.value;
        // A failed write only warns; the remaining presets are still written.
        if (!write(dialog, preset.field, value))
            qWarning("%s has no field %s", qPrintable(opener.dialog), qPrintable(preset.field));
        else if (auto *box = dialog->findChild<QLineEdit *>(preset.field); box && isSelection)
            markSelection(box, selected.html);
    }
    // When shows names another window, it is touched on its own and also gets the origin. If it
    // cannot be touched, nothing is shown, but the dialog's presets stay written.
    QWidget *shown = opener.shows.isEmpty() ? dialog : WindowDirectory::touch(opener.shows);
    if (shown) {
        setOrigin(shown, origin);
        showWindow(shown);
    }
}

} // namespace Openers
