/*
 * Base class for the element dialogs: it names and frames the window, picks the insertion route
 * from the policy registered under that name and from the target word in compOrEdit, and hands
 * built HTML to InsertRoute for delivery. When a delivery goes to a different view than route(),
 * textIn, presetIn and targetIn convert what the opener handed over. The factory helpers create
 * named child controls. numberField also records each field it makes, so that a button wired with
 * onConfirm checks those fields before running its callback. unload and closeEvent remove the
 * window from WindowDirectory only when the directory's entry is this very instance.
 */
#include "dialogs/dialogframe.h"

#include "dialogs/colourbutton.h"
#include "dialogs/numberfield.h"
#include "document/openers.h"
#include "document/optfunctions.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

namespace {

// The dialogs that keep themselves above all other windows.
bool topmostOnLoad(const QString &dialog)
{
    // Built once on first use. Lookup is by exact, case-sensitive object name; "frmFont" and
    // "hyperlinks" are in the set, so the font and hyperlink dialogs go topmost on load.
    static const QSet<QString> names = {
        "frmrow", "rule", "highlight", "heading", "visTbl", "frmFont", "hyperlinks", "target",
        "mail", "bullets", "frmImage", "loading", "rollover", "styleText", "marquee",
        "ListURLs", "CursorArrow", "MetaGen", "JSConsole", "formTextArea", "formButton",
        "formRadChk", "formFile", "formList", "formFieldset", "formForm", "formHidden",
        "BMBoxProps", "toolplugin", "styleSheetWiz"};
    return names.contains(dialog);
}

} // namespace

DialogFrame::DialogFrame(const QString &name, const QString &caption)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // With or without a Cancel button.
    CloseOnEscape(this);
    // A name with no policy only produces a warning; the dialog is still built.
    if (!InsertRoute::hasPolicy(name))
        qWarning("Dialog %s has no routes of its own", qPrintable(name));
}

void DialogFrame::load()
{
    if (topmostOnLoad(objectName()))
        MakeTopmost(this);
}

InsertRoute::Route DialogFrame::route() const
{
    // Read on every call, so a compOrEdit written by the opener after construction still decides
    // the route.
    return InsertRoute::pick(InsertRoute::policyOf(objectName()), compOrEdit);
}

InsertRoute::Route DialogFrame::deliveryRoute() const
{
    // This may differ from route(); it is the view a delivery will actually enter, and the other
    // route-dependent helpers compare against it.
    return InsertRoute::deliveryRoute(this, route());
}

QString DialogFrame::textIn(InsertRoute::Route delivery, const QString &given) const
{
    using InsertRoute::Route;
    if (delivery == route())
        return given;
    // The composer's selection goes in as the dialog shows it, in place of
    // that text where the source holds it, else at the source caret.
    if (delivery == Route::Source && route() == Route::Composer && !given.isEmpty()) {
        InsertRoute::selectInSource(given);
        return given;
    }
    // Every other case reads the delivered view afresh, for example a Composer delivery from a
    // Source-routed dialog, or a Source delivery whose given text is empty.
    return InsertRoute::selectionIn(this, delivery);
}

QString DialogFrame::presetIn(InsertRoute::Route delivery, const QLineEdit *field) const
{
    // Text the user typed over the preset selection is kept as it stands. Only a field that still
    // shows the opener's selection goes through textIn.
    return Openers::showsSelection(field) ? textIn(delivery, Openers::content(field))
                                          : field->text();
}

QString DialogFrame::targetIn(InsertRoute::Route delivery) const
{
    using InsertRoute::Route;
    if (delivery == route())
        return compOrEdit;
    // Maps the delivered view to its target word. For example, with route() Composer and delivery
    // Source the result is "edit". Route::Nothing leaves the switch and keeps compOrEdit.
    switch (delivery) {
    case Route::Source:
        return QStringLiteral("edit");
    case Route::Composer:
        return QStringLiteral("comp");
    case Route::Console:
        return QStringLiteral("jsc");
    case Route::Nothing:
        break;
    }
    return compOrEdit;
}

bool DialogFrame::InsertHtml(const QString &html)
{
    // Uses route() rather than deliveryRoute(); InsertRoute::deliver receives this dialog as well
    // as the route.
    return deliver(route(), html);
}

bool DialogFrame::deliver(InsertRoute::Route route, const QString &html)
{
    return InsertRoute::deliver(this, route, html);
}

void DialogFrame::unload()
{
    // Only the instance the directory holds is unloaded through it; any other instance of the same
    // name just closes.
    if (WindowDirectory::loaded(objectName()) == this)
        WindowDirectory::unload(objectName());
    else
        close();
}

void DialogFrame::closeEvent(QCloseEvent *event)
{
    // The close is always accepted. A second instance closing must not unload the registered one,
    // hence the identity check.
    event->accept();
    if (WindowDirectory::loaded(objectName()) == this)
        WindowDirectory::unload(objectName());
}

template <class T>
T *DialogFrame::named(T *control, const QString &name)
{
    // Returns the same pointer with its own type T, so the helpers below can keep configuring the
    // concrete control.
    control->setObjectName(name);
    return control;
}

QLineEdit *DialogFrame::textField(const QString &name, const QString &text)
{
    return named(new QLineEdit(text, this), name);
}

QLineEdit *DialogFrame::numberField(const QString &name, const QString &text)
{
    QLineEdit *field = textField(name, text);
    // Registering the field in m_numberFields is what puts it under numbersComplete's check at
    // confirmation.
    bindNumericField(field);
    m_numberFields.append(field);
    return field;
}

void DialogFrame::onConfirm(QPushButton *button, const std::function<void()> &confirm)
{
    // confirm is captured by copy, because the referenced std::function need not outlive this
    // call.
    connect(button, &QPushButton::clicked, this, [this, confirm] {
        if (numbersComplete())
            confirm();
    });
}

bool DialogFrame::numbersComplete()
{
    for (QLineEdit *field : std::as_const(m_numberFields)) {
        const QString text = field->text();
        // A text that CheckNumericComplete does not give back unchanged counts as incomplete.
        // Fields are checked in creation order; the first failing one is emptied and focused, and
        // nothing after it is checked.
        if (CheckNumericComplete(text) != text) {
            field->clear();
            field->setFocus();
            return false;
        }
    }
    return true;
}

QCheckBox *DialogFrame::checkBox(const QString &name, const QString &caption, bool ticked)
{
    auto *box = named(new QCheckBox(caption, this), name);
    box->setChecked(ticked);
    return box;
}

QRadioButton *DialogFrame::optionButton(const QString &name, const QString &caption,
                                        bool selected)
{
    auto *option = named(new QRadioButton(caption, this), name);
    option->setChecked(selected);
    return option;
}

QComboBox *DialogFrame::comboBox(const QString &name, const QStringList &items, bool editable,
                                 const QString &text)
{
    auto *combo = named(new QComboBox(this), name);
    combo->setEditable(editable);
    combo->addItems(items);
    // An editable combo shows text even when it is not among items. For a list combo, indexOf
    // gives -1 for a text it does not hold, and index -1 leaves nothing chosen. For example, items
    // {"a","b"} with text "b" selects index 1.
    if (editable)
        combo->setEditText(text);
    else
        combo->setCurrentIndex(items.indexOf(text));
    return combo;
}

QPushButton *DialogFrame::button(const QString &name, const QString &caption)
{
    auto *b = named(new QPushButton(caption, this), name);
    // autoDefault is off for every button made here, so none of them takes the default-button role
    // on focus.
    b->setAutoDefault(false);
    return b;
}

QPushButton *DialogFrame::cancelButton()
{
    QPushButton *b = button(QStringLiteral("CancelButton"), QStringLiteral("Cancel"));
    // Cancel unloads directly, with no number check and no delivery.
    connect(b, &QPushButton::clicked, this, &DialogFrame::unload);
    return b;
}

QPushButton *DialogFrame::helpButton(const QString &page)
{
    QPushButton *b = button(QStringLiteral("btnHelp"), QStringLiteral("Help"));
    connect(b, &QPushButton::clicked, this, [page] { ShowHelpPage(page); });
    return b;
}

void DialogFrame::pickColourBox(QLineEdit *box)
{
    // Every colour button of the dialog shares the one m_colours, so the last colour picked
    // carries over between them.
    ColourButton::fillBox(m_colours, box);
}

void DialogFrame::pickColourText(QWidget *field)
{
    ColourButton::fillText(m_colours, field);
}

QPushButton *DialogFrame::colourBoxButton(const QString &name, QLineEdit *box,
                                          const QString &caption)
{
    QPushButton *b = button(name, caption);
    connect(b, &QPushButton::clicked, this, [this, box] { pickColourBox(box); });
    return b;
}

QPushButton *DialogFrame::colourTextButton(const QString &name, QWidget *field,
                                           const QString &caption)
{
    QPushButton *b = button(name, caption);
    connect(b, &QPushButton::clicked, this, [this, field] { pickColourText(field); });
    return b;
}

QWidget *DialogFrame::spinner(const QString &name, QLineEdit *field, int floor)
{
    return makeSpinner(this, name, field, floor);
}

void DialogFrame::addButtonRow(QBoxLayout *layout, const QList<QWidget *> &right,
                               const QList<QWidget *> &left)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : left)
        row->addWidget(w);
    // The stretch pushes the right list to the far edge. The row is appended below whatever the
    // layout already holds, so this must be called last.
    row->addStretch();
    for (QWidget *w : right)
        row->addWidget(w);
    layout->addLayout(row);
}
