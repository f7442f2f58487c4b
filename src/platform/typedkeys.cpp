#include "platform/typedkeys.h"

#include <QKeyEvent>

namespace {

const QString kMark = QStringLiteral("<!-- Typed after crash save last read the page -->");

} // namespace

QString TypedKeys::textOf(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    if (key->key() == Qt::Key_Backspace)
        return QStringLiteral("\b");
    if (!key->text().isEmpty() && key->text().at(0).isPrint())
        return key->text();
    return QString();
}

bool TypedKeys::mayEdit(const QKeyEvent *key)
{
    static const QKeySequence::StandardKey edits[] = {
        QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
        QKeySequence::Bold, QKeySequence::Italic, QKeySequence::Underline,
        QKeySequence::Delete, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine,
        QKeySequence::InsertParagraphSeparator, QKeySequence::InsertLineSeparator};
    for (const QKeySequence::StandardKey edit : edits) {
        if (key->matches(edit))
            return true;
    }
    // A key with Ctrl or Alt types nothing; its shortcut is one of the above
    // or no edit.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab
           || !textOf(key).isEmpty();
}

void TypedKeys::add(int index, const QString &text)
{
    m_keys.append({index, text});
}

void TypedKeys::dropBefore(int index)
{
    while (!m_keys.isEmpty() && m_keys.constFirst().index < index)
        m_keys.removeFirst();
}

QString TypedKeys::text() const
{
    QString typed;
    for (const Key &key : m_keys) {
        if (key.text == u"\b")
            typed.chop(1);
        else
            typed += key.text;
    }
    return typed;
}

QString TypedKeys::besidePage(const QString &page, const QString &typed)
{
    if (typed.isEmpty())
        return page;
    const QString block = kMark + QStringLiteral("\n<p>")
                          + typed.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))
                          + QStringLiteral("</p>\n");
    const qsizetype end = page.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
    return end < 0 ? page + block : page.left(end) + block + page.mid(end);
}

bool TypedKeys::holdsTyping(const QString &page)
{
    return page.contains(kMark);
}
