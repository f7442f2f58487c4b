/*
 * Numeric checks for dialog fields, plus opening the help viewer and switching to the composer.
 * CheckNumeric accepts the start of a number so bindNumericField can run it on every change, while
 * CheckNumericComplete uses a stricter pattern at confirm. Both warn the user and return an empty
 * string on failure.
 */
#include "document/optfunctions.h"

#include "document/helpwindow.h"
#include "document/openers.h"
#include "document/pageviews.h"
#include "platform/programfolder.h"
#include "platform/prompter.h"
#include "platform/regularfile.h"
#include "platform/richtext.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <memory>

namespace {

const QString promptTitle = QStringLiteral("Assistant: Quorl");

// A whole number, or any text a person passes through while typing one;
// blanks around it are allowed.
bool isNumberOrPrefix(const QString &text)
{
    // Example: "-", "." and "1e-" match, and so does an all-blank text; "1x" and "1.2.3" do not.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*[+-]?(?:[0-9]*\.?[0-9]*|(?:[0-9]+\.?[0-9]*|\.[0-9]+)[eE][+-]?[0-9]*)\s*$)"));
    return pattern.match(text).hasMatch();
}

void tellNotNumeric()
{
    Prompter::tell(QStringLiteral("Please enter only valid numerical data"), promptTitle,
                   Prompter::Icon::Exclamation);
}

} // namespace

QString CheckNumeric(const QString &text)
{
    if (text.isEmpty() || isNumberOrPrefix(text))
        return text;
    tellNotNumeric();
    return QString();
}

bool isCompleteNumber(const QString &text)
{
    // Digits are required on one side of the dot and after an exponent: "1e" and "." fail, while
    // "1e5" and " .5 " pass.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?\s*$)"));
    return pattern.match(text).hasMatch();
}

QString CheckNumericComplete(const QString &text)
{
    if (text.isEmpty() || isCompleteNumber(text))
        return text;
    tellNotNumeric();
    return QString();
}

void bindNumericField(QLineEdit *field)
{
    // The flag is shared through shared_ptr by the stored lambda, so it outlives this call.
    auto busy = std::make_shared<bool>(false);
    QObject::connect(field, &QLineEdit::textChanged, field, [field, busy](const QString &text) {
        // Writing the result back changes the text again.
        if (*busy)
            return;
        *busy = true;
        const QString checked = CheckNumeric(text);
        // Only a changed result is written, so an accepted text causes no second change.
        if (checked != field->text())
            field->setText(checked);
        *busy = false;
    });
}

void ShowHelpPage(const QString &page)
{
    QByteArray bytes;
    if (!RegularFile::readAll(ProgramFolder::resolve(QStringLiteral("misc/") + page), &bytes)) {
        Prompter::tell(QStringLiteral("Unable to load help file. File seems to have been "
                                      "moved or removed"),
                       promptTitle, Prompter::Icon::Critical);
        return;
    }
    // The page is given to the viewer before it is shown.
    HelpWindow *viewer = frmHelp();
    viewer->showPage(bytes);
    Openers::showWindow(viewer);
}

void ShowVevevodi()
{
    ComposerView::instance()->showFromSource();
}
