// The source window's text commands and assists: the tag list, the tag
// toggles, smart select, the case and tab transforms, find next and the
// auto tag recognition.

#include "document/menubuilder.h"
#include "document/sourcetext.h"
#include "platform/prompter.h"
#include "platform/sourcearea.h"
#include "source/autorecognition.h"
#include "source/findwindow.h"
#include "source/sourcewindow.h"
#include "source/taglist.h"
#include "source/tagsearch.h"
#include "source/tagtoggles.h"
#include "source/texttransforms.h"

#include <QBoxLayout>

void SourceWindow::buildAssists()
{
    using namespace Menus;
    // The tag list pane goes left of the editor: the central layout is turned left-to-right and
    // the pane is inserted at index 0.
    tagList = new TagListPane(this);
    auto *box = static_cast<QBoxLayout *>(centralWidget()->layout());
    box->setDirection(QBoxLayout::LeftToRight);
    box->insertWidget(0, tagList);

    // Every helper below goes through command, which finds the action by its object name with
    // Menus::find and connects its triggered signal to the given callable.
    auto command = [this](const char *name, std::function<void()> run) {
        connect(bind(Menus::find(this, QLatin1String(name))), &QAction::triggered, this, run);
    };
    // Case, tab and smart-select commands are pure functions of SourceText, so they share
    // applyTransform's single read, compare and apply path.
    auto transform = [this, command](const char *name, SourceText (*f)(const SourceText &)) {
        command(name, [this, f] { applyTransform(f); });
    };
    auto insert = [this, command](const char *name, const char *text) {
        command(name, [this, text] { insertMarkup(QLatin1String(text)); });
    };
    auto wrap = [this, command](const char *name, const char *prefix, const char *suffix) {
        command(name, [this, prefix, suffix] {
            wrapSelection(QLatin1String(prefix), QLatin1String(suffix));
        });
    };

    for (const TagToggles::Toggle &t : TagToggles::toggles()) {
        command(t.item, [this, t] {
            // pageForm's function rewrites both tags the same way, so the selection test and the
            // inserted pair use the same spelling.
            const auto form = pageForm();
            const QString startTag = form(QLatin1String(t.startTag));
            const QString endTag = form(QLatin1String(t.endTag));
            // Taking a tag pair off is always possible.
            if (!area->selText().startsWith(startTag, Qt::CaseInsensitive)
                && !takesMarkupHere(startTag))
                return;
            // startTag and endTag are captured by reference; this is sound only because
            // applyTransform calls the transform before it returns.
            applyTransform([&](const SourceText &in) {
                return TagToggles::toggle(in, startTag, endTag);
            });
        });
    }
    command("mnuIndent", [this] {
        // Indent and Paragraph check only their opening tag with takesMarkupHere. The pageForm
        // function is captured by value for the transform.
        if (takesMarkupHere(QStringLiteral("<BLOCKQUOTE>")))
            applyTransform([form = pageForm()](const SourceText &in) {
                return TagToggles::indent(in, form);
            });
    });
    transform("mnuOutdent", TagToggles::outdent);
    command("mnuParagraph", [this] {
        if (takesMarkupHere(QStringLiteral("<P>")))
            applyTransform([form = pageForm()](const SourceText &in) {
                return TagToggles::paragraph(in, form);
            });
    });
    wrap("mnuAJustify", "<P align=\"justify\">", "</P>");
    wrap("mnuNoBreak", "<NOBR>", "</NOBR>");
    insert("mnuLineBreak", "<BR>");
    insert("mnuWordBreak", "<WBR>");

    transform("mnuLcase", TextTransforms::lowerCase);
    transform("mnuUcase", TextTransforms::upperCase);
    transform("mnuTitleCase", TextTransforms::titleCase);
    transform("mnuIcase", TextTransforms::invertedCase);
    transform("mnuTabify", TextTransforms::tabify);
    transform("mnuUntabify", TextTransforms::untabify);

    transform("mnusmartsel", TagSearch::smartSelect);
    // AutoDeleteTag maps 1 to FindEnd and any other value, here 0, to Delete.
    command("mnuAutoDelete", [this] { AutoDeleteTag(0); });
    command("mnuFindEndTag", [this] { AutoDeleteTag(1); });
    command("mnuFindNext", &FindNext);
    // Find Next is usable only while there is a found text to look for
    // again, from the start and whenever Find itself changes.
    connect(mnuFind, &QAction::enabledChanged, this, &SourceWindow::updateFindNext);
    // Called once here so Find Next starts in the right state before either signal fires.
    updateFindNext();

    bind(mnuAutoRecog);
    // The recognizer is kept as a callable bound to this window, so the editor runs it without
    // naming AutoRecognition.
    autoRecognizeTag = [this] { AutoRecognition::AutoRecognizeTag(this); };
}

// Reads the area, applies the transform and writes back only when the result differs, so a command
// that changes nothing leaves the area untouched. Focus returns to the editor in both cases.
void SourceWindow::applyTransform(
    const std::function<SourceText(const SourceText &)> &transform)
{
    const SourceText before = SourceTexts::read(area);
    const SourceText after = transform(before);
    if (after != before)
        SourceTexts::apply(area, after);
    area->setFocus();
}

void SourceWindow::AutoDeleteTag(int mode)
{
    const TagSearch::Result result = TagSearch::autoDeleteTag(
        SourceTexts::read(area), mode == 1 ? TagSearch::Mode::FindEnd : TagSearch::Mode::Delete);
    // Unlike applyTransform, the result is always written back, even when unchanged. The message
    // is shown only after the text is in place.
    SourceTexts::apply(area, result.text);
    if (!result.message.isEmpty()) {
        Prompter::tell(result.message, QStringLiteral("Assistant: Quorl"),
                       Prompter::Icon::Exclamation);
    }
    area->setFocus();
}
