/*
 * Builds the composer window's menu bar, binds its items to dialogs opened by registered name and
 * to numeric editing commands, and adds two toolbars whose buttons run those items. build()
 * creates every menu and item, keyed by object name, and wires the opener table with the
 * composer's selection. bindEditing() then finds items by those names and uses several without a
 * null check, so it needs build() to have run on the same window first. Toolbar buttons follow the
 * enabled state of the item they run and reach it through toolbarClick or a forward. The format
 * bar either pops up a menu or forwards to an item.
 */
#include "composer/composercommandmap.h"

#include "composer/composerwindow.h"
#include "dialogs/layerdialog.h"
#include "document/menubuilder.h"
#include "document/openers.h"
#include "document/outsideprograms.h"
#include "document/toolicons.h"
#include "platform/prompter.h"

#include <QCursor>
#include <QEvent>
#include <QToolBar>
#include <QToolButton>

#include <QMainWindow>
#include <QMenuBar>

namespace ComposerCommandMap {

namespace {

using Openers::Opener;

// Wraps one key combination in a QKeySequence for the item helper.
QKeySequence key(QKeyCombination combination)
{
    return QKeySequence(combination);
}

// Maps item object names to Openers: a registered window name, a list of named values, and a
// further name field. The table is a function-local static, so it is built once, on the first
// call. The comp string and the layerBlock() value are taken at that moment and kept for the rest
// of the program's life.
const QList<QPair<QString, Opener>> &composerOpeners()
{
    const QString comp = QStringLiteral("comp");
    static const QList<QPair<QString, Opener>> table = {
        {"mnuInsRectBox", {"BMBoxProps", {{"txtCompOrEdit", comp}}, {}}},
        {"mnuRule", {"rule", {{"compOrEdit", comp}}, {}}},
        {"mnuHeading", {"heading", {{"compOrEdit", comp}, {"txtHeading", Openers::selection}},
                        {}}},
        {"mnuOmbrel", {"prewizard", {{"txtCompOrEdit", comp}}, "ombrel"}},
        {"mnuInsForm", {"formForm", {{"compOrEdit", comp}}, {}}},
        {"mnuTextBox", {"formTextbox", {{"compOrEdit", comp},
                                        {"Caption", "Insert Text Box : Quorl"}}, {}}},
        {"mnuPassword", {"formTextbox", {{"compOrEdit", comp},
                                         {"Caption", "Insert Password Box : Quorl"},
                                         {"radYes", true}}, {}}},
        {"mnuTextArea", {"formTextArea", {{"compOrEdit", comp}}, {}}},
        {"mnuRadio", {"formRadChk", {{"compOrEdit", comp}, {"radRadio", true}}, {}}},
        {"mnuCheckBox", {"formRadChk", {{"compOrEdit", comp}, {"radCheckbox", true}}, {}}},
        {"mnuButton", {"formButton", {{"compOrEdit", comp}, {"radButton", true}}, {}}},
        {"mnuSubmit", {"formButton", {{"compOrEdit", comp}, {"radSubmit", true}}, {}}},
        {"mnuReset", {"formButton", {{"compOrEdit", comp}, {"radReset", true}}, {}}},
        {"mnuList", {"formList", {{"compOrEdit", comp}}, {}}},
        {"mnuInsFile", {"formFile", {{"compOrEdit", comp}}, {}}},
        {"mnuFieldSet", {"formFieldset", {{"compOrEdit", comp}}, {}}},
        {"mnuHidden", {"formHidden", {{"compOrEdit", comp}}, {}}},
        {"mnuVisTbl", {"visTbl", {{"compOrEdit", comp}}, {}}},
        {"mnuInsTable", {"table", {{"compOrEdit", comp}}, {}}},
        {"mnuText", {"styleText", {{"compOrEdit", comp}}, {}}},
        {"mnuMarquee", {"marquee", {{"compOrEdit", comp}}, {}}},
        {"mnuInsLayer", {"loading", {{"txtLayer", layerBlock()}}, {}}},
        {"mnuLayoutManager", {"LManager", {{"txtCompOrEdit", comp}}, {}}},
        {"mnuNavigator", {"NavListURLs", {{"compOrEdit", comp}}, "NavMaker"}},
        // Written like every other composer opener, so a dialog first opened
        // from the source window cannot send its list into the hidden source text.
        {"mnuListLinks", {"ListURLs", {{"compOrEdit", comp}}, {}}},
        // Window openers.
        {"mnuShowStartUp", {"StartUp", {}, {}}},
        {"mnuCrashRecover", {"crashRecover", {}, {}}},
        {"mnuTips", {"frmTip", {}, {}}},
        {"mnuAbout", {"frmAbout", {}, {}}},
        {"mnuHTML", {"insHTML", {}, {}}},
        {"mnuFileViewer", {"FileViewer", {}, {}}},
        {"mnuPageProps", {"pageProps", {}, {}}},
        {"mnuJavaScriptCons", {"JSConsole", {}, {}}},
        // The wizard's target starts as "comp", but one first opened from the
        // source window keeps "edit" until the composer writes its own.
        {"mnuStyleSheet", {"styleSheetWiz", {{"compOrEdit", comp}}, "styleSheet"}},
        {"mnuPlugIn", {"toolplugin", {}, {}}},
    };
    return table;
}

} // namespace

// Items are created and later found by their object names, so renaming one here cuts it off from
// bindEditing, toolbarClick and the openers.
Menus build(QMainWindow *window)
{
    using namespace ::Menus;
    QMenuBar *bar = window->menuBar();
    Menus m;

    m.file = menu(bar, "&File", "mnuFile");
    item(m.file, "&New", "mnuNew", key(Qt::CTRL | Qt::Key_N));
    item(m.file, "&Open", "mnuOpen", key(Qt::CTRL | Qt::Key_O));
    item(m.file, "&Save", "mnuSave", key(Qt::CTRL | Qt::Key_S));
    item(m.file, "Save As", "mnuSaveAs");
    QMenu *recent = subMenu(m.file, "&Recent", "mnuRecent");
    // Five recent-file items, recent_0 to recent_4, start hidden with empty text. m.recent keeps
    // them so the caller can fill and show them.
    for (int i = 0; i < 5; ++i) {
        m.recent[i] = item(recent, QString(), QStringLiteral("recent_%1").arg(i));
        m.recent[i]->setVisible(false);
        m.recent[i]->setEnabled(true);
    }
    m.file->addSeparator();
    item(m.file, "Editor", "mnuViewEditor", key(Qt::Key_F2));
    item(m.file, "Preview", "mnuPrev", key(Qt::Key_F5));
    item(m.file, "Preview in Web Browser", "mnuPrevIE");
    m.file->addSeparator();
    item(m.file, "Page Setup", "mnuPageSetup");
    item(m.file, "Print HTML Code", "mnuPrint");
    m.file->addSeparator();
    item(m.file, "E&xit", "mnuExit");

    m.edit = menu(bar, "&Edit", "mnuEdit");
    item(m.edit, "&Find", "mnuFind", key(Qt::CTRL | Qt::Key_F));
    items(m.edit, {{"", ""}, {"Copy", "mnuCopy"}, {"Cut", "mnuCut"}, {"Paste", "mnuPaste"},
                   {"Delete", "mnuDelete"}, {"", ""}});
    item(m.edit, "Undo", "mnuUndo", key(Qt::CTRL | Qt::Key_Z));
    item(m.edit, "Redo", "mnuRedo", key(Qt::CTRL | Qt::Key_Y));
    m.edit->addSeparator();
    QMenu *send = subMenu(m.edit, "Send", "mnuSend");
    items(send, {{"Bring Front", "mnuBringFront"}, {"Bring Forward", "mnuBringForward"},
                 {"Bring Above Text", "mnuBringAbovetext"}, {"Send Back", "mnuSendBack"},
                 {"Send Backward", "mnuSendBackward"}, {"Send Below Text", "mnuBelowtext"}});
    item(m.edit, "Select All", "mnuSelectAll");

    m.view = menu(bar, "&View", "mnuView");
    fixedCheckItem(m.view, "Vevevodi", "mnuVevevodi");
    item(m.view, "Editor", "mnuEditor");
    item(m.view, "Preview", "mnuPreview");
    m.view->addSeparator();
    // With window as the context object, the connection ends when the window is destroyed.
    QObject::connect(bind(item(m.view, "&Tintor", "mnuTintor")), &QAction::triggered, window,
                     &OutsidePrograms::startTintor);
    item(m.view, "&Meta Generator", "mnuMetaGen");

    m.insert = menu(bar, "&Insert", "mnuInsert");
    items(m.insert, {{"Hyper&link", "mnuLink"}, {"Remove Link", "mnuRemLink"},
                     {"&HTML", "mnuHTML"}, {"Rectangular &Box", "mnuInsRectBox"},
                     {"Page Title", "mnuPageTitle"}, {"", ""},
                     {"Horizontal Rule", "mnuRule"}, {"&Image", "mnuImage"},
                     {"Heading", "mnuHeading"}, {"", ""}, {"&Bullets", "mnuBullets"},
                     {"&Numbering", "mnuNumbering"}, {"", ""}});
    QMenu *form = subMenu(m.insert, "Form", "mnuForm");
    items(form, {{"Open Ombrel (Visual Form Design)", "mnuOmbrel"}, {"", ""},
                 {"Form", "mnuInsForm"}, {"Text Box", "mnuTextBox"},
                 {"Password", "mnuPassword"}, {"Text Area", "mnuTextArea"},
                 {"Radio", "mnuRadio"}, {"Checkbox", "mnuCheckBox"}, {"Button", "mnuButton"},
                 {"Submit", "mnuSubmit"}, {"Reset", "mnuReset"}, {"List", "mnuList"},
                 {"File", "mnuInsFile"}, {"Fieldset", "mnuFieldSet"},
                 {"Hidden", "mnuHidden"}});

    m.format = menu(bar, "F&ormat", "mnuFormat");
    items(m.format, {{"&Bold", "mnuBold"}, {"&Italics", "mnuItalics"},
                     {"Underline", "mnuUnderline"}, {"", ""}, {"&Font", "mnuFont"}, {"", ""},
                     {"Indent Selected", "mnuIndent"}, {"Outdent Selected", "mnuOutdent"},
                     {"", ""}});
    QMenu *align = subMenu(m.format, "&Align", "mnuAlign");
    items(align, {{"&Left", "mnuAlignLeft"}, {"&Centre", "mnuAlignCentre"},
                  {"&Right", "mnuAlignRight"}});
    items(m.format, {{"", ""}, {"Highlight", "mnuHighlight"},
                     {"Page Properties", "mnuPageProps"}, {"", ""},
                     {"Remove Formatting", "mnuRemFormat"}});

    m.table = menu(bar, "&Table", "mnuTable");
    items(m.table, {{"Visual Table", "mnuVisTbl"}, {"", ""}, {"Insert &Table", "mnuInsTable"},
                    {"Insert &Row", "mnuInsRow"}, {"Insert &Column", "mnuInsCol"},
                    {"Insert Ce&ll", "mnuInsCell"}, {"", ""}, {"Delete Row", "mnuDelRow"},
                    {"Delete Column", "mnuDelCol"}, {"Delete Cells", "mnuDelCel"}, {"", ""},
                    {"Merge Cells", "mnuMerge"}, {"Split Cell", "mnuSplit"}});

    m.options = menu(bar, "O&ptions", "mnuOptions");
    // Snap starts checked. bindToggles reads the check inverted, so unchecking it turns snapping
    // on.
    checkItem(m.options, "&Snap", "mnuSnap", true);
    items(m.options, {{"&Restore Point", "mnuRestore"}, {"Spell Check", "mnuSpellCheck"},
                      {"Show &Details", "mnuShowDetails"}});
    QMenu *protect = subMenu(m.options, "&Protect Code", "mnuProtectCode");
    items(protect, {{"Prevent Right Click", "mnuRightClick"},
                    {"Disable IE &Image Toolbar", "mnuDisableIEToolbar"},
                    {"Protect &Text", "mnuPrevTextSel"}});
    items(m.options, {{"", ""}, {"Enable Start Up Assistant", "mnuEnableStartUp"},
                      {"Show Start Up Assistant", "mnuShowStartUp"},
                      {"Crash Recovery Wizard", "mnuCrashRecover"}});

    m.style = menu(bar, "&Style", "mnuStyle");
    items(m.style, {{"Text", "mnuText"}, {"Marquee", "mnuMarquee"},
                    {"List with links", "mnuListLinks"}});
    QMenu *styleInsert = subMenu(m.style, "&Insert", "mnuStyleInsert");
    items(styleInsert, {{"Layer", "mnuInsLayer"}, {"Flash", "mnuFlash"}});
    items(m.style, {{"", ""}, {"Strip HTML Code", "mnuStripHTML"}});

    m.tools = menu(bar, "Too&ls", "mnuTools");
    items(m.tools, {{"&Templates", "mnuTemplates"}, {"&Convert to template", "mnuConvTemplate"},
                    {"&Import Template", "mnuImportTemplate"},
                    {"More Templates...", "mnuMoreTemplates"}, {"", ""},
                    {"Layout Manager", "mnuLayoutManager"},
                    {"Style Sheet Creator", "mnuStyleSheet"},
                    {"Navigation Bar Creator", "mnuNavigator"}});
    // Connected like the Tintor item, with window as context.
    QObject::connect(bind(item(m.tools, "FTP Client", "mnuFTPClient")), &QAction::triggered,
                     window, &OutsidePrograms::startFtpClient);
    items(m.tools, {{"File Viewer", "mnuFileViewer"},
                    {"&JavaScript Console", "mnuJavaScriptCons"}, {"", ""},
                    {"&Plug in Tools", "mnuPlugIn"}});

    m.help = menu(bar, "&Help", "mnuHelp");
    items(m.help, {{"HTML Tutor", "mnuHTMLtutor"}, {"Tip of the day", "mnuTips"},
                   {"Visit author's home page", "mnuVisitAuthor"}, {"&About", "mnuAbout"}});

    // A dialog opened here takes this window's selection and delivers here.
    Openers::bindAll(window, composerOpeners(), [window] {
        // qobject_cast gives null when build runs on a window that is not a ComposerWindow; the
        // openers then receive an empty Selection.
        auto *composer = qobject_cast<ComposerWindow *>(window);
        return composer ? composer->selection() : Openers::Selection();
    });
    return m;
}

namespace {

// Pairs an item's object name with the id bindEditing passes to execOwn when that item is
// triggered.
struct EditingCommand {
    const char *item;
    int id;
};

// Every editing command hands one command id to the window's own editing control.
constexpr EditingCommand kEditingCommands[] = {
    {"mnuFind", 5008}, {"mnuCopy", 5002}, {"mnuCut", 5003}, {"mnuPaste", 5032},
    {"mnuDelete", 5004}, {"mnuUndo", 5049}, {"mnuRedo", 5033}, {"mnuBringFront", 5041},
    {"mnuBringForward", 5037}, {"mnuBringAbovetext", 5039}, {"mnuSendBack", 5040},
    {"mnuSendBackward", 5036}, {"mnuBelowtext", 5038}, {"mnuSelectAll", 5035},
    {"mnuRemLink", 5050}, {"mnuImage", 5017}, {"mnuBullets", 5051}, {"mnuNumbering", 5030},
    {"mnuBold", 5000}, {"mnuItalics", 5023}, {"mnuUnderline", 5048}, {"mnuFont", 5009},
    {"mnuIndent", 5018}, {"mnuOutdent", 5031}, {"mnuAlignLeft", 5025},
    {"mnuAlignCentre", 5024}, {"mnuAlignRight", 5026}, {"mnuRemFormat", 5034},
    {"mnuInsRow", 5021}, {"mnuInsCol", 5020}, {"mnuInsCell", 5019}, {"mnuDelRow", 5007},
    {"mnuDelCol", 5006}, {"mnuDelCel", 5005}, {"mnuMerge", 5029}, {"mnuSplit", 5047},
};

// Key, tool tip, icon key, the item it runs.
const std::tuple<const char *, const char *, const char *, const char *> kToolbar[] = {
    {"New", "New", "New", "mnuNew"},
    {"Open", "Open", "Open", "mnuOpen"},
    {"Save", "Save", "Save", "mnuSave"},
    {"Forward", "Preview", "Forward", "mnuPrev"},
    {"Print", "Print", "Print", "mnuPrint"},
    {"Copy", "Copy", "Copy", "mnuCopy"},
    {"Cut", "Cut", "Cut", "mnuCut"},
    {"Paste", "Paste", "Paste", "mnuPaste"},
    {"Delete", "Delete", "Delete", "mnuDelete"},
    {"Undo", "Undo", "Undo", "mnuUndo"},
    {"Redo", "Redo", "Redo", "mnuRedo"},
    {"Bold", "Bold", "Bold", "mnuBold"},
    {"Italic", "Italic", "Italic", "mnuItalics"},
    {"Underline", "Underline", "Underline", "mnuUnderline"},
    {"Align Left", "Align Left", "Align Left", "mnuAlignLeft"},
    {"Center", "Center", "Center", "mnuAlignCentre"},
    {"Align Right", "Align Right", "Align Right", "mnuAlignRight"},
    {"Find", "Find", "Find", "mnuFind"},
    {"Properties", "Properties", "Properties", "mnuPageProps"},
    {"showCode", "Open Editor", "Organizer", "mnuEditor"},
};

// Button, tool tip, the item it runs (or the menu it pops up), status-bar hint.
const std::tuple<const char *, const char *, const char *, const char *> kFormatBar[] = {
    {"btnTools", "Tools", "mnuTools", ""},
    {"btnTintor", "Tintor: Handy Colour Picking Tool", "mnuTintor", ""},
    {"btnSpell", "Spell Check Document", "mnuSpellCheck", ""},
    {"btnForm", "", "mnuForm", "Insert Form and form elements such as textbox, button etc."},
    {"remFormatting", "Remove Formatting", "mnuRemFormat",
     "Remove formatting (such as bold, etc.) of selected text"},
    {"btnHighlight", "Highlight Text", "mnuHighlight", "Highlight selected text"},
    {"btnBullets", "Bullets", "mnuBullets", "Create a Bulleted/Unordered List"},
    {"btnNumbering", "Numbering", "mnuNumbering", "Create a Numbered/Ordered list"},
    // These two run the opposite commands of their names.
    {"btnOutdent", "Indent text", "mnuIndent", "Indent Selected"},
    {"btnIndent", "Outdent text", "mnuOutdent", "Outdent Delected"},
    {"btnTable", "Insert Table", "mnuTable", "Create Table"},
    {"btnRule", "Insert Horizontal Rule", "mnuRule", "Insert Horizontal Rule"},
    {"btnImage", "Insert Image", "mnuImage", "Insert Image/Picture"},
    {"btnFont", "Font", "mnuFont", "Change Font Properties"},
    {"btnLinks", "Insert Hyperlink", "mnuLink", "Insert Hyperlink"},
};

// Writes a button's hint whenever the mouse moves over it.
class HintFilter : public QObject
{
public:
    // The parent is the hinted widget, so the filter is deleted along with it.
    HintFilter(QString hint, std::function<void(const QString &)> setHint, QObject *parent)
        : QObject(parent), m_hint(std::move(hint)), m_setHint(std::move(setHint))
    {
    }

protected:
    // Returning false lets every event go on to the button. MouseMove reaches here only because
    // bindEditing turns on mouse tracking for each hinted button.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            m_setHint(m_hint);
        return false;
    }

private:
    QString m_hint;
    std::function<void(const QString &)> m_setHint;
};

// Both lambdas copy editing, so they stay valid after the caller's Editing object is gone.
// mnuShowDetails and mnuSnap must already exist, since find() results are used directly.
void bindToggles(QMainWindow *window, const Editing &editing)
{
    QAction *details = ::Menus::find(window, "mnuShowDetails");
    details->setCheckable(true);
    ::Menus::bind(details);
    // Each trigger passes the new check state on and flips the label, e.g. checking it shows
    // details and relabels the item "Hide Details".
    QObject::connect(details, &QAction::triggered, window, [details, editing](bool checked) {
        editing.showDetails(checked);
        details->setText(checked ? QStringLiteral("Hide Details")
                                 : QStringLiteral("Show Details"));
    });
    // The check mark is the opposite of the snapping it sets: checked, no snapping.
    QAction *snap = ::Menus::find(window, "mnuSnap");
    ::Menus::bind(snap);
    QObject::connect(snap, &QAction::triggered, window,
                     [editing](bool checked) { editing.snapToGrid(!checked); });
}

} // namespace

// Binds all command items, then the two toggles, then builds the main toolbar and, on a new row,
// the format bar. Every item named in the tables must exist, because find() results are passed on
// unchecked.
void bindEditing(QMainWindow *window, const Editing &editing)
{
    for (const EditingCommand &command : kEditingCommands) {
        QAction *action = ::Menus::find(window, QLatin1String(command.item));
        ::Menus::bind(action);
        // The std::function is copied out, so the lambda does not depend on the Editing reference
        // outliving this call.
        const auto exec = editing.execOwn;
        const int id = command.id;
        QObject::connect(action, &QAction::triggered, window, [exec, id] { exec(id); });
    }
    bindToggles(window, editing);

    auto *toolbar = window->addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    // Each button's enabled state follows its item. A click goes through toolbarClick by key, e.g.
    // "showCode" triggers mnuEditor.
    for (const auto &[key, tip, icon, item] : kToolbar) {
        QAction *button = toolbar->addAction(ToolIcons::icon(QLatin1String(icon)),
                                             QLatin1String(tip));
        button->setObjectName(QLatin1String(key));
        button->setToolTip(QLatin1String(tip));
        ::Menus::followEnabled(button, ::Menus::find(window, QLatin1String(item)));
        const QString k = QLatin1String(key);
        QObject::connect(button, &QAction::triggered, window,
                         [window, k] { toolbarClick(window, k); });
    }

    auto *format = new QToolBar(QStringLiteral("Format"), window);
    format->setObjectName(QStringLiteral("frmformatbar"));
    format->setMovable(false);
    // The break puts the format bar on a row of its own below the main toolbar.
    window->addToolBarBreak();
    window->addToolBar(format);
    for (const auto &[name, tip, target, hint] : kFormatBar) {
        QAction *button = format->addAction(ToolIcons::icon(QLatin1String(name)), QString());
        button->setObjectName(QLatin1String(name));
        button->setToolTip(QLatin1String(tip));
        // When a menu carries the target's object name, the button pops that menu at the cursor;
        // otherwise it forwards to the item of that name. For example, btnTools pops up mnuTools,
        // while btnSpell forwards to mnuSpellCheck.
        QMenu *popup = window->findChild<QMenu *>(QLatin1String(target));
        // A picture button sounds as its tip reads; the one without a tip as
        // the menu it pops up.
        format->widgetForAction(button)->setAccessibleName(
            *tip || !popup ? QString::fromLatin1(tip) : popup->title().remove(u'&'));
        if (popup) {
            QObject::connect(button, &QAction::triggered, window, [popup] {
                Prompter::instance().popupMenu(popup, QCursor::pos());
            });
        } else {
            ::Menus::forward(button, ::Menus::find(window, QLatin1String(target)));
        }
        // Only entries with a non-empty hint get a filter, so btnTools, btnTintor and btnSpell
        // write no hint.
        if (*hint) {
            QWidget *widget = format->widgetForAction(button);
            widget->setMouseTracking(true);
            widget->installEventFilter(
                new HintFilter(QString::fromUtf8(hint), editing.setHint, widget));
        }
    }
    // The arrow a bar shows when the window is too narrow for its buttons.
    for (QToolBar *bar : {toolbar, format}) {
        // Qt's extension button exists only on some bars; when it is absent, nothing is named.
        if (auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            more->setAccessibleName(QStringLiteral("More buttons"));
    }
}

// A linear search over kToolbar. An unknown key does nothing, and so does a known key whose item
// cannot be found.
void toolbarClick(QMainWindow *window, const QString &key)
{
    // Keys are compared whole and case-sensitively; each stands once.
    for (const auto &[k, tip, icon, item] : kToolbar) {
        if (key == QLatin1String(k)) {
            if (QAction *command = ::Menus::find(window, QLatin1String(item)))
                command->trigger();
            return;
        }
    }
}

} // namespace ComposerCommandMap
