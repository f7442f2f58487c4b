/*
 * Gives accessible names to a window's controls. nameFieldsByLabels first records the fields that
 * already have a buddy. It then walks the layout tree, pairing each buddy-less label with the
 * field that follows it, and names lists that stand alone in a titled group box. nameControls runs
 * that first, then looks at each control whose accessible interface still reports no name and no
 * label relation. Such a control is named by the titled frame holding only it, else by its tool
 * tip as plain text. The labelled set passed through the recursion stops two labels from claiming
 * one field.
 */
#include "platform/controlnames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>

namespace {

bool isField(const QWidget *w)
{
    // Fields are what a user types or chooses in. Buttons and sliders are left out here and added
    // only in isControl.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractItemView *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// The first field an item holds: the widget itself, or the first in a layout.
QWidget *fieldIn(QLayoutItem *item)
{
    if (!item)
        return nullptr;
    if (QWidget *w = item->widget())
        return isField(w) ? w : nullptr;
    if (QLayout *inner = item->layout()) {
        // A layout that starts with a label of its own (a grid of labelled
        // fields) has no field for a label outside it.
        for (int i = 0; i < inner->count(); ++i) {
            // Layout items inside inner are skipped, and the first widget found decides the
            // result.
            if (QWidget *w = inner->itemAt(i)->widget())
                return isField(w) ? w : nullptr;
        }
    }
    return nullptr;
}

QWidget *fieldAfter(QLayout *layout, int index)
{
    // In a grid, the field is looked for right after the label's span, then in the cell below. A
    // label at row 2, column 0 spanning one column checks (2,1), then (3,0).
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        if (QWidget *right = fieldIn(grid->itemAtPosition(row, column + columns)))
            return right;
        return fieldIn(grid->itemAtPosition(row + rows, column));
    }
    // Past the last item, itemAt gives null, which fieldIn turns into no field.
    return fieldIn(layout->itemAt(index + 1));
}

void nameIn(QLayout *layout, QSet<QWidget *> &labelled)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QLayout *inner = item->layout()) {
            nameIn(inner, labelled);
            continue;
        }
        QWidget *w = item->widget();
        if (!w)
            continue;
        // A widget's own layout, such as a group box's, is walked before the widget itself is
        // tested as a label.
        if (QLayout *own = w->layout())
            nameIn(own, labelled);
        auto *label = qobject_cast<QLabel *>(w);
        if (!label || label->buddy() || label->text().isEmpty())
            continue;
        QWidget *field = fieldAfter(layout, i);
        // The field must have no name, not yet be claimed, and share the label's parent, so a
        // label never takes a field from another container.
        if (field && field->accessibleName().isEmpty() && !labelled.contains(field)
            && field->parentWidget() == label->parentWidget()) {
            label->setBuddy(field);
            // A list takes no name from a buddy.
            if (qobject_cast<QAbstractItemView *>(field))
                field->setAccessibleName(label->text().remove(u'&'));
            labelled.insert(field);
        }
    }
}

} // namespace

void nameFieldsByLabels(QWidget *window)
{
    QSet<QWidget *> labelled;
    // Existing buddies are claimed first, so the layout walk cannot give them to a second label.
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        QWidget *field = label->buddy();
        if (!field)
            continue;
        labelled.insert(field);
        // A list takes no name from a buddy.
        if (qobject_cast<QAbstractItemView *>(field) && field->accessibleName().isEmpty())
            field->setAccessibleName(label->text().remove(u'&'));
    }
    // A window without a layout skips only the pairing step.
    if (window->layout())
        nameIn(window->layout(), labelled);
    // A list alone in a titled frame is named by the frame, as the other
    // fields are; a list takes no name from a frame on its own.
    for (QAbstractItemView *list : window->findChildren<QAbstractItemView *>()) {
        auto *frame = qobject_cast<QGroupBox *>(list->parentWidget());
        if (!frame || frame->title().isEmpty() || !list->accessibleName().isEmpty()
            || labelled.contains(list))
            continue;
        const QList<QWidget *> inside = frame->findChildren<QWidget *>();
        // Fields are counted over all descendants of the frame, nested ones included, so the list
        // must be the frame's only field.
        if (std::count_if(inside.begin(), inside.end(), isField) == 1)
            list->setAccessibleName(frame->title().remove(u'&'));
    }
}

namespace {

bool isSpoken(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    // A widget with no accessible interface counts as spoken, so nameControls leaves it alone.
    return !a || !a->text(QAccessible::Name).trimmed().isEmpty()
           || !a->relations(QAccessible::Label).isEmpty();
}

// A tool tip may be rich text; a name is what it reads as.
QString readAs(const QString &tip)
{
    const QString text = Qt::mightBeRichText(tip)
                             ? QTextDocumentFragment::fromHtml(tip).toPlainText()
                             : tip;
    return text.simplified();
}

QString titleOfFrameHoldingOnly(QWidget *control)
{
    auto *frame = qobject_cast<QGroupBox *>(control->parentWidget());
    if (!frame || frame->title().isEmpty())
        return QString();
    const QList<QWidget *> inside = frame->findChildren<QWidget *>();
    // Counting uses isControl, so a frame that also holds a button names neither of them.
    if (std::count_if(inside.begin(), inside.end(), isControl) != 1)
        return QString();
    return frame->title().remove(u'&');
}

} // namespace

bool isControl(const QWidget *w)
{
    // Scroll bars are sliders, so they must be excluded before the slider test below.
    if (qobject_cast<const QScrollBar *>(w))
        return false;
    if (qobject_cast<const QLineEdit *>(w))
        return !qobject_cast<const QComboBox *>(w->parentWidget())
               && !qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
    return isField(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QAbstractSlider *>(w);
}

void nameControls(QWidget *window)
{
    // Labels are paired first, so the label relations they create make those fields count as
    // spoken below.
    nameFieldsByLabels(window);
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!isControl(control) || isSpoken(control))
            continue;
        QString name = titleOfFrameHoldingOnly(control);
        // The tool tip is used only when no lone titled frame names the control.
        if (name.isEmpty())
            name = readAs(control->toolTip());
        if (!name.isEmpty())
            control->setAccessibleName(name);
    }
}
