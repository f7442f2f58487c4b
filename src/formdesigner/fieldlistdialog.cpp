/*
 * Builds the dialog that creates a list field and turns its entries into SELECT markup. The
 * constructor lays out name, size and tab index fields, a Yes/No choice for multiple selection,
 * and a point editor whose list and edit buttons come from m_points. Points are typed into
 * txtPoints: a multi-line box in the designer variant and a single line otherwise. Enter in either
 * calls addPoint, which moves the text into the list. The Create List button reads values() and
 * passes them to fieldListHtml.
 */
#include "formdesigner/fieldlistdialog.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Writes one SELECT element with a CRLF after the opening tag and after each option, and none
// after the closing tag; the size attribute is left out when Size is empty. For name colors, size
// 3, Yes chosen and points Red and Blue it gives <SELECT name=colors size=3 MULTIPLE>, then
// <OPTION>Red and <OPTION>Blue on their own lines, then </SELECT>, plus whatever optionalAttribute
// adds for the tab index.
QString fieldListHtml(const FieldListValues &v)
{
    const QString crlf = QStringLiteral("\r\n");
    // Name and size go in without quotes.
    QString html = QStringLiteral("<SELECT name=") + v.name;
    if (!v.size.isEmpty())
        html += QStringLiteral(" size=") + v.size;
    html += optionalAttribute("tabindex", v.tabIndex);
    if (v.multiple)
        html += QStringLiteral(" MULTIPLE");
    html += u'>' + crlf;
    for (const QString &point : v.points)
        html += QStringLiteral("<OPTION>") + point + crlf;
    return html + QStringLiteral("</SELECT>");
}

FieldListDialog::FieldListDialog(Variant variant)
    : FormFieldDialog("formList", "List : Quorl", "List", variant,
                      {NameRule::List, ConsoleForm::OpenTag, false})
{
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The designer variant takes Size and Tab Index as free text; other variants get number
    // fields.
    const auto sized = [this](const char *name) {
        return isDesigner() ? textField(name) : numberField(name);
    };
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Name"), nameField());
    fields->addRow(QStringLiteral("Size"), txtSize = sized("txtSize"));
    fields->addRow(QStringLiteral("Tab Index"), txtTab = sized("txtTab"));
    layout->addLayout(fields);

    auto *frmMultiple = new QGroupBox(QStringLiteral("Allow Multiple Selections"), this);
    frmMultiple->setObjectName(QStringLiteral("frmMultiple"));
    auto *options = new QHBoxLayout(frmMultiple);
    options->addWidget(radYes = optionButton("radYes", "Yes"));
    options->addWidget(radNo = optionButton("radNo", "No", true));
    layout->addWidget(frmMultiple);

    auto *label = new QLabel(
        QStringLiteral("Points: Enter the points here, and press Enter after the point"), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    // The designer's box is multi-line, so Enter there is caught by eventFilter; the single line
    // reports it through returnPressed instead.
    if (isDesigner()) {
        auto *box = new QPlainTextEdit(this);
        box->setFixedHeight(60);
        box->installEventFilter(this);
        txtPoints = box;
    } else {
        auto *line = textField("txtPoints");
        connect(line, &QLineEdit::returnPressed, this, &FieldListDialog::addPoint);
        txtPoints = line;
    }
    txtPoints->setObjectName(QStringLiteral("txtPoints"));

    listPoints = new QListWidget(this);
    listPoints->setObjectName(QStringLiteral("listPoints"));
    listPoints->setAccessibleName(QStringLiteral("Points"));
    // m_points is built over listPoints alone, and makeButtons supplies the Add, Clear, Up, Down
    // and Remove buttons laid out below.
    m_points.emplace(QList<QListWidget *>{listPoints});
    const ListButtons edit =
        m_points->makeButtons(this, QStringLiteral("No point selected to remove"));
    btnAdd = edit.btnAdd;
    btnClear = edit.btnClear;
    btnUp = edit.btnUp;
    btnDown = edit.btnDown;
    btnRemove = edit.btnRemove;
    auto *grid = new QGridLayout;
    grid->addWidget(txtPoints, 0, 0);
    grid->addWidget(btnAdd, 0, 1);
    // The list spans rows 1 to 5 of the first column, beside the four buttons in rows 1 to 4.
    grid->addWidget(listPoints, 1, 0, 5, 1);
    grid->addWidget(btnUp, 1, 1);
    grid->addWidget(btnDown, 2, 1);
    grid->addWidget(btnRemove, 3, 1);
    grid->addWidget(btnClear, 4, 1);
    layout->addLayout(grid);

    // The text argument is ignored; the markup is rebuilt from the controls' current state each
    // time.
    btnInsert = confirmButton("btnInsert", "Create List",
                              [this](const QString &) { return fieldListHtml(values()); });
    btnHelp = documentHelp(QStringLiteral("list.qhp"));
    layout->addLayout(buttonRow({btnInsert, btnHelp}));

    connect(btnAdd, &QPushButton::clicked, this, &FieldListDialog::addPoint);
    // Focus returns to the entry only when clearAfterQuestion reports that the list was cleared.
    connect(btnClear, &QPushButton::clicked, this, [this] {
        if (m_points->clearAfterQuestion())
            txtPoints->setFocus();
    });
}

QString FieldListDialog::pointText() const
{
    if (auto *box = qobject_cast<QPlainTextEdit *>(txtPoints))
        return box->toPlainText();
    // The constructor sets txtPoints to one of just these two types, so anything that is not the
    // plain text box is the line edit.
    return static_cast<QLineEdit *>(txtPoints)->text();
}

void FieldListDialog::addPoint()
{
    // The input is cleared after the add so the next point starts empty.
    m_points->add({pointText()});
    if (auto *box = qobject_cast<QPlainTextEdit *>(txtPoints))
        box->clear();
    else
        static_cast<QLineEdit *>(txtPoints)->clear();
}

bool FieldListDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the designer's point box ends the point, all of the box's text.
    if (watched == txtPoints && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addPoint();
            // Returning true swallows the key, so the box never receives the line break.
            return true;
        }
    }
    return FormFieldDialog::eventFilter(watched, event);
}

FieldListValues FieldListDialog::values() const
{
    // Multiple selection is taken from radYes alone.
    return {txtName->text(), txtSize->text(), txtTab->text(), radYes->isChecked(),
            m_points->entries(0)};
}
