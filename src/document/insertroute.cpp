/*
 * Decides and carries out where the HTML a dialog produces ends up: the source editor, the visual
 * composer, the script console or nowhere. A dialog's name picks a Policy from a fixed table, the
 * target its opener wrote picks a Route from that policy, and deliver settles the final route by
 * the window it was opened from and by which main view shows, then hands the HTML to toSource, the
 * composer's stageInsertion or toConsole. The source helpers keep an insertion inside the page
 * body and find text to select there.
 */
#include "document/insertroute.h"

#include "document/openers.h"
#include "document/pageviews.h"
#include "platform/htmleditview.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"
#include "platform/windowdirectory.h"

#include <QHash>
#include <QRegularExpression>

namespace InsertRoute {

namespace {

const QHash<QString, Policy> &policies()
{
    // Built once, on the first call, from the name lists below; a name listed twice keeps the
    // policy set last.
    static const QHash<QString, Policy> table = [] {
        QHash<QString, Policy> t;
        const auto set = [&t](const Policy &policy, std::initializer_list<const char *> names) {
            for (const char *name : names)
                t.insert(QString::fromLatin1(name), policy);
        };
        set(editElseComposer, {"table", "rule", "heading", "styleText", "marquee", "ListURLs",
                               "formFieldset", "formList", "frmFont", "visTbl", "NavListURLs"});
        set(eachOrNothing, {"hyperlinks", "formTextbox", "formTextArea", "formButton",
                            "formRadChk", "formFile", "formForm"});
        set(editElseConsole, {"frmImage"});
        set(compElseSource, {"formHidden", "prewizard", "BMBoxProps", "LManager", "MetaGen",
                             "styleSheetWiz", "mail"});
        set(sourceAlways, {"highlight", "frmrow", "rollover", "CursorArrow", "bullets"});
        set(composerAlways, {"JSConsole", "pageProps", "loading"});
        set(deliversNothing, {"NavMaker", "styleSheet", "toolplugin", "LBoxProps"});
        // The designer's field dialogs stage their element in the designer.
        set(deliversNothing, {"OformTextbox", "OformTextArea", "OformList", "OformButton",
                              "OformRadChk", "OformFile", "OformFieldset", "OformHidden"});
        return t;
    }();
    return table;
}

bool showing(const char *window)
{
    const QWidget *w = WindowDirectory::loaded(QString::fromLatin1(window));
    return w && w->isVisible();
}

// The caret of a page that replaced the one window was opened for was not
// put there for it.
void keepInNewBody(const QWidget *window)
{
    // The caret is moved only after a page replaced the opener's page; otherwise the source view's
    // selection is left as the user set it.
    if (!Openers::pageReplaced(window))
        return;
    SourceArea *area = SourceView::instance()->area;
    const qsizetype at = bodyPlace(area->text(), area->selStart());
    // The selection is collapsed only when bodyPlace moved the caret, so a selection already
    // inside the body survives for the insertion to replace.
    if (at != area->selStart()) {
        area->setSelStart(at);
        area->setSelLength(0);
    }
}

} // namespace

const Policy &policyOf(const QString &dialog)
{
    const auto found = policies().constFind(dialog);
    // A dialog missing from the table still gets a route, editElseComposer.
    return found == policies().constEnd() ? editElseComposer : *found;
}

bool hasPolicy(const QString &dialog)
{
    return policies().contains(dialog);
}

Route pick(const Policy &policy, const QString &target)
{
    if (target == u"edit")
        return policy.edit;
    if (target == u"comp")
        return policy.comp;
    if (target == u"jsc")
        return policy.jsc;
    return policy.other;
}

Route visibleRoute(Route route, bool sourceShowing, bool composerShowing)
{
    // Example: Source asked, source hidden, composer showing gives Composer; with neither view
    // showing the route stays as asked.
    if (route == Route::Source && !sourceShowing && composerShowing)
        return Route::Composer;
    if (route == Route::Composer && !composerShowing && sourceShowing)
        return Route::Source;
    return route;
}

QString composerRefusal(const QString &window, const QString &html)
{
    // The page keeps no table row outside a table: it drops the row and cell
    // tags and keeps their text.
    if (window == u"frmrow")
        return QStringLiteral("Rows on their own cannot stand in the visual page: they belong "
                              "inside a table of the HTML source. Switch to the source view "
                              "(View > Editor) and insert them there.");
    // A snippet is any stretch of the source: the page drops the tags of a
    // document's frame, and table parts that come without their table.
    if (window == u"TempClip") {
        static const QRegularExpression frame(
            QStringLiteral("<\\s*/?\\s*(!doctype|html|head|body|title|meta|base|frameset|frame)"
                           "\\b"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression tablePart(
            QStringLiteral("<\\s*/?\\s*(tr|td|th|thead|tbody|tfoot|caption|colgroup|col)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        // A frame tag is refused always; table parts only when no "<table" appears anywhere in the
        // text.
        if (html.contains(frame)
            || (html.contains(tablePart) && !html.contains(QLatin1String("<table"),
                                                           Qt::CaseInsensitive)))
            return QStringLiteral("This text holds tags that cannot stand in the visual page. "
                                  "Switch to the source view (View > Editor) and paste it "
                                  "there.");
    }
    return QString();
}

Target targetOf(const QWidget *window)
{
    // Only a composer window other than the main one is a target of its own; the main composer
    // yields nullptr and so the shared document.
    const auto own = [](const QWidget *w) {
        auto *composer = qobject_cast<ComposerView *>(const_cast<QWidget *>(w));
        return composer && !composer->isMainComposer() ? composer : nullptr;
    };
    if (ComposerView *itself = own(window))
        return {itself, false};
    // Any other window takes its origin's composer, if that is one, and reports whether the origin
    // is gone.
    return {own(Openers::origin(window)), Openers::originGone(window)};
}

bool refuseGone(const QWidget *window)
{
    if (!targetOf(window).gone)
        return false;
    Prompter::tell(QStringLiteral("The window this was opened for is closed, so nothing was "
                                  "changed."),
                   QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
    return true;
}

Route deliveryRoute(const QWidget *window, Route route)
{
    const Target target = targetOf(window);
    if (target.gone)
        return Route::Nothing;
    // Into a file viewer's page a Source route becomes Composer; its other routes stand as asked,
    // whichever main view shows.
    if (target.own && route == Route::Source)
        return Route::Composer;
    if (target.own)
        return route;
    return visibleRoute(route, sourceShowing(), composerShowing());
}

ComposerView *composerOf(const QWidget *window)
{
    const Target target = targetOf(window);
    if (target.gone)
        return nullptr;
    return target.own ? target.own : ComposerView::instance();
}

bool deliver(const QWidget *window, Route route, const QString &html)
{
    // The gone check comes first, so the user is told, and the Nothing that deliveryRoute gives
    // for that case is not taken for a dialog that delivers nothing.
    if (refuseGone(window))
        return false;
    switch (deliveryRoute(window, route)) {
    case Route::Source:
        keepInNewBody(window);
        toSource(html);
        break;
    case Route::Composer:
        // The refusal is looked up by the window's object name, the same key the policy table
        // uses, before anything is staged.
        if (const QString why = composerRefusal(window->objectName(), html); !why.isEmpty()) {
            Prompter::tell(why, QStringLiteral("Assistant: Quorl"), Prompter::Icon::Exclamation);
            return false;
        }
        composerOf(window)->stageInsertion(html);
        break;
    case Route::Console:
        toConsole(html);
        break;
    case Route::Nothing:
        break;
    }
    return true;
}

QString selectionIn(const QWidget *window, Route route)
{
    switch (route) {
    case Route::Source:
        return SourceView::instance()->area->selText();
    case Route::Composer:
        // Markup, so the selection's own elements and escapes go in with it.
        if (ComposerView *composer = composerOf(window))
            return composer->selection().html;
        break;
    case Route::Console:
    case Route::Nothing:
        break;
    }
    return QString();
}

bool selectInSource(const QString &text)
{
    SourceArea *area = SourceView::instance()->area;
    // The switch brought the selection along: it is that text's own place.
    if (!text.isEmpty() && area->selText() == text)
        return true;
    const QString source = area->text();
    const qsizetype body = source.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    // The search starts just after the body tag's ">", or at 0 when there is no body tag or it has
    // no ">" (indexOf gives -1, plus one is 0).
    const qsizetype from = body < 0 ? 0 : source.indexOf(u'>', body) + 1;
    // Text, not a tag's inside.
    qsizetype at = text.isEmpty() ? -1 : source.indexOf(text, from);
    bool inTag = false;
    // scanned only moves forward, carrying the in-tag state from one candidate to the next, so the
    // source is read once; a candidate that starts inside a tag is skipped and the search resumes
    // one character later.
    for (qsizetype scanned = from; at >= 0; at = source.indexOf(text, at + 1)) {
        for (; scanned < at; ++scanned) {
            if (source.at(scanned) == u'<')
                inTag = true;
            else if (source.at(scanned) == u'>')
                inTag = false;
        }
        if (!inTag)
            break;
    }
    if (at < 0) {
        area->setSelLength(0);
        return false;
    }
    area->setSelStart(at);
    area->setSelLength(text.size());
    return true;
}

bool readySource(const QWidget *window, const QString &markup)
{
    keepInNewBody(window);
    return SourceView::instance()->takesMarkupHere(markup);
}

qsizetype bodyPlace(const QString &text, qsizetype caret)
{
    static const QRegularExpression open(QStringLiteral("<body[\\s>/]"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression close(QStringLiteral("</body\\s*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = open.match(text);
    if (!start.hasMatch())
        return caret;
    // inside is the position of the body tag's ">"; a tag without one leaves the caret as it was.
    const qsizetype inside = text.indexOf(u'>', start.capturedStart());
    if (inside < 0)
        return caret;
    const QRegularExpressionMatch end = close.match(text, inside);
    const qsizetype last = end.hasMatch() ? end.capturedStart() : text.size();
    // With "<html><body>hi</body></html>", inside is 11 and last 14: caret 12 or 14 stays, caret 3
    // or 11 becomes 14, just before "</body>".
    return caret > inside && caret <= last ? caret : last;
}

bool sourceShowing()
{
    return showing("Quorl");
}

bool composerShowing()
{
    return showing("Composr");
}

void toSource(const QString &html)
{
    SourceView::instance()->insertMarkup(html);
}

void toConsole(const QString &html)
{
    // Without a loaded console the HTML goes nowhere.
    if (ConsoleCode *console = ConsoleCode::loaded())
        console->setSelText(html);
}

} // namespace InsertRoute

ConsoleCode *ConsoleCode::loaded()
{
    // dynamic_cast gives nullptr when the window under that name is not a ConsoleCode.
    return dynamic_cast<ConsoleCode *>(WindowDirectory::loaded(QStringLiteral("JSConsole")));
}
