#include "document/documentedit.h"

#include "document/insertroute.h"
#include "document/pageviews.h"
#include "document/sourcetext.h"
#include "platform/sourcearea.h"
#include "platform/xhtml.h"
#include "platform/xmlform.h"

#include <algorithm>

void EditMessage::show() const
{
    Prompter::tell(text, title, icon);
}

DocumentEdit DocumentEdit::refuse(const EditMessage &why)
{
    DocumentEdit edit;
    edit.refused = true;
    edit.message = why;
    return edit;
}

EditedText::EditedText(const QString &text, qsizetype caret)
    : m_text(text), m_caret(std::clamp<qsizetype>(caret, 0, text.size()))
{
}

qsizetype EditedText::find(QLatin1String needle, qsizetype from) const
{
    // A case-insensitive search on the text itself: lower-casing a copy may
    // change its length and with it every position found.
    return m_text.indexOf(needle, from, Qt::CaseInsensitive);
}

void EditedText::insert(qsizetype position, const QString &inserted, bool atCaretToo)
{
    m_text.insert(position, inserted);
    if (position < m_caret || (atCaretToo && position == m_caret))
        m_caret += inserted.size();
}

DocumentEdit EditedText::result(std::optional<EditMessage> message) const
{
    DocumentEdit edit;
    edit.text = m_text;
    edit.caret = m_caret;
    edit.message = std::move(message);
    return edit;
}

namespace WholeDocument {

namespace {

// The text of the composer window's document; the source text for nullptr.
SourceArea *textOf(ComposerView *composer)
{
    return composer ? composer->document().area : SourceView::instance()->area;
}

} // namespace

std::optional<ComposerView *> showing(const QWidget *window, bool composerTarget)
{
    using namespace InsertRoute;
    const Target target = targetOf(window);
    if (refuseGone(window))
        return std::nullopt;
    if (target.own)
        return target.own;
    const Route route = composerTarget ? Route::Composer : Route::Source;
    return deliveryRoute(window, route) == Route::Composer ? composerOf(window) : nullptr;
}

std::optional<QString> read(ComposerView *composer, GeneratorRewrite::Rewrites rewrites)
{
    if (composer && !composer->CopyVevevodiToSource(rewrites))
        return std::nullopt;
    return textOf(composer)->text();
}

namespace {

void writeWith(ComposerView *composer, const DocumentEdit &edit, const QString &atCaret)
{
    SourceArea *area = textOf(composer);
    const QString before = area->text();
    const QString &path = composer ? composer->document().path : SourceView::instance()->DocumentPath;
    // An XHTML page takes the edit's markup as XML, so the file stays well-formed.
    qsizetype caret = edit.caret;
    const QString text = Xhtml::judge(path, before).xhtml
                             ? XmlForm::edited(before, edit.text, &caret)
                             : edit.text;
    // One edit of the changed stretch, so Undo in the source window takes the
    // command back and the earlier history stays.
    SourceTexts::apply(area, {text, caret, 0});
    if (composer)
        composer->writeBackDocument(area->text(), atCaret);
}

// Shows the edit's message and writes it unless it was refused.
bool finish(ComposerView *composer, const DocumentEdit &edit, const QString &atCaret)
{
    if (edit.message)
        edit.message->show();
    if (edit.refused)
        return false;
    writeWith(composer, edit, atCaret);
    return true;
}

} // namespace

void write(ComposerView *composer, const DocumentEdit &edit)
{
    writeWith(composer, edit, QString());
}

bool apply(ComposerView *composer, GeneratorRewrite::Rewrites rewrites,
           const std::function<DocumentEdit(const QString &)> &edit)
{
    const std::optional<QString> text = read(composer, rewrites);
    return text && finish(composer, edit(*text), QString());
}

bool apply(ComposerView *composer, GeneratorRewrite::Rewrites rewrites,
           const QString &atCaret,
           const std::function<DocumentEdit(const QString &, qsizetype)> &edit)
{
    const std::optional<QString> text = read(composer, rewrites);
    if (!text)
        return false;
    if (composer)
        return finish(composer, edit(*text, 0), atCaret);
    SourceArea *area = SourceView::instance()->area;
    const SourceText in = SourceTexts::replaceSelection(
        {*text, area->selStart(), area->selLength()}, atCaret);
    return finish(nullptr, edit(in.text, in.selStart), QString());
}

} // namespace WholeDocument
