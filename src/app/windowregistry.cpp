/*
 * Registers, under string names, a factory for each window and dialog of the program with
 * WindowDirectory, so that other code creates them by name. The "Quorl" source window also gets a
 * second callback, which binds the shell commands to the window the factory made. Several
 * form-field dialogs appear twice: under the plain name with their default constructor arguments,
 * and under an "O"-prefixed name with the Designer variant. Both main programs shown call
 * registerWindows right after creating the application object and before asking for any window by
 * name.
 */
#include "app/windowregistry.h"

#include "composer/composerwindow.h"
#include "composer/fileviewer.h"
#include "composer/inserthtmldialog.h"
#include "dialogs/bulletsdialog.h"
#include "dialogs/cursordialog.h"
#include "dialogs/fontdialog.h"
#include "dialogs/headingdialog.h"
#include "dialogs/highlightdialog.h"
#include "dialogs/hyperlinkdialog.h"
#include "dialogs/imagedialog.h"
#include "dialogs/jsconsole.h"
#include "dialogs/layerdialog.h"
#include "dialogs/linkedlistdialog.h"
#include "dialogs/maildialog.h"
#include "dialogs/marqueedialog.h"
#include "dialogs/metagendialog.h"
#include "dialogs/pagepropsdialog.h"
#include "dialogs/rolloverdialog.h"
#include "dialogs/rowsdialog.h"
#include "dialogs/ruledialog.h"
#include "dialogs/styletextdialog.h"
#include "dialogs/tabledialog.h"
#include "dialogs/targetwindow.h"
#include "dialogs/visualtabledialog.h"
#include "document/helpwindow.h"
#include "document/previewwindow.h"
#include "formdesigner/buttondialog.h"
#include "formdesigner/designeredithtml.h"
#include "formdesigner/designerhelp.h"
#include "formdesigner/designerwindow.h"
#include "formdesigner/fieldlistdialog.h"
#include "formdesigner/fieldsetdialog.h"
#include "formdesigner/filefielddialog.h"
#include "formdesigner/formcodedialog.h"
#include "formdesigner/formtagdialog.h"
#include "formdesigner/hiddenfielddialog.h"
#include "formdesigner/optionbuttondialog.h"
#include "formdesigner/textareadialog.h"
#include "formdesigner/textboxdialog.h"
#include "platform/windowdirectory.h"
#include "shell/aboutwindow.h"
#include "shell/bookmarkswindow.h"
#include "shell/crashwizard.h"
#include "shell/editprops.h"
#include "shell/lessonswindow.h"
#include "shell/restorewindow.h"
#include "shell/shellcommands.h"
#include "shell/splashwindow.h"
#include "shell/startupassistant.h"
#include "shell/tempclipwindow.h"
#include "shell/templatewindow.h"
#include "shell/tipwindow.h"
#include "sitetools/boxmaker.h"
#include "sitetools/layoutboxprops.h"
#include "sitetools/layoutedithtml.h"
#include "sitetools/layouthelp.h"
#include "sitetools/layoutmanager.h"
#include "sitetools/navlisturls.h"
#include "sitetools/navmaker.h"
#include "sitetools/stylesheetwindow.h"
#include "sitetools/stylesheetwizard.h"
#include "sitetools/toolplugin.h"
#include "source/findwindow.h"
#include "source/sourcewindow.h"

namespace {

// The lambda copies args when it is registered, so every window the factory makes later gets the
// same argument values. T must be constructible from Args. The name is read as Latin-1.
template <class T, class... Args>
void add(const char *name, Args... args)
{
    WindowDirectory::registerWindow(QString::fromLatin1(name), [=] { return new T(args...); });
}

} // namespace

void registerWindows()
{
    // The source window's items that open the shell's windows are bound by
    // the shell, which stands above it.
    WindowDirectory::registerWindow(QStringLiteral("Quorl"), [] { return new SourceWindow; },
                                    [](QWidget *window) {
                                        // The static_cast holds because this callback is
                                        // registered together with a factory that makes only
                                        // SourceWindow.
                                        bindShellCommands(static_cast<SourceWindow *>(window));
                                    });
    // These names are the keys the rest of the program opens windows by. For example, the
    // composer's "Layer" item opens "loading", which is registered here as LayerDialog.
    add<ComposerWindow>("Composr");
    add<HelpWindow>("frmHelp");
    add<EditPropsWindow>("EditProps");
    add<AboutWindow>("frmAbout");
    add<TableDialog>("table");
    add<RolloverDialog>("rollover");
    add<PagePropsDialog>("pageProps");
    add<MetaGenDialog>("MetaGen");
    add<StyleSheetWindow>("styleSheet");
    add<StyleSheetWizard>("styleSheetWiz");
    add<NavMaker>("NavMaker");
    add<NavListURLs>("NavListURLs");
    add<ToolPlugin>("toolplugin");
    add<PreviewWindow>("TheBrowser");
    add<InsertHtmlDialog>("insHTML");
    add<FileViewer>("FileViewer");
    add<SplashWindow>("frmSplash");
    add<StartUpAssistant>("StartUp");
    add<TipWindow>("frmTip");
    add<TemplateManager>("templates");
    add<LessonsViewer>("frmMoreTemp");
    add<CrashWizard>("crashRecover");
    add<RestoreWindow>("restore");
    add<TempClipWindow>("TempClip");
    add<BookmarksWindow>("bookmarks");
    add<HighlightDialog>("highlight");
    add<HyperlinkDialog>("hyperlinks");
    add<TargetWindow>("target");
    add<MailDialog>("mail");
    add<FontDialog>("frmFont");
    add<ImageDialog>("frmImage");
    add<JSConsole>("JSConsole");
    add<BulletsDialog>("bullets");
    add<LinkedListDialog>("ListURLs");
    add<DesignerWindow>("ombrel");
    add<FormCodeDialog>("prewizard");
    add<DesignerEditHtml>("OeditHTML");
    add<DesignerHelp>("OHelp");
    add<FindWindow>("FindMe");
    add<RowsDialog>("frmrow");
    add<VisualTableDialog>("visTbl");
    add<RuleDialog>("rule");
    add<HeadingDialog>("heading");
    add<CursorDialog>("CursorArrow");
    add<MarqueeDialog>("marquee");
    add<StyleTextDialog>("styleText");
    add<LayerDialog>("loading");
    add<LayoutManager>("LManager");
    add<LayoutBoxProps>("LBoxProps");
    add<LayoutEditHtml>("LEditHTML");
    add<LayoutHelp>("LHelp");
    add<BoxMaker>("BMBoxProps");
    // Passed to the "O"-prefixed registrations below; the plain names construct the same classes
    // without it.
    constexpr auto designer = FormFieldDialog::Variant::Designer;
    add<TextBoxDialog>("formTextbox");
    add<TextBoxDialog>("OformTextbox", designer);
    add<TextAreaDialog>("formTextArea");
    add<TextAreaDialog>("OformTextArea", designer);
    add<FieldListDialog>("formList");
    add<FieldListDialog>("OformList", designer);
    add<FormTagDialog>("formForm");
    add<ButtonDialog>("formButton");
    add<ButtonDialog>("OformButton", designer);
    add<OptionButtonDialog>("formRadChk");
    add<OptionButtonDialog>("OformRadChk", designer);
    add<FileFieldDialog>("formFile");
    add<FileFieldDialog>("OformFile", designer);
    add<FieldsetDialog>("formFieldset");
    add<FieldsetDialog>("OformFieldset", designer);
    add<HiddenFieldDialog>("formHidden");
    add<HiddenFieldDialog>("OformHidden", designer);
}
