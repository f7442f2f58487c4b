#pragma once

#include <QString>

class ComposerView;
class QWidget;

// Where a dialog's HTML goes, decided from the target its opener wrote.
namespace InsertRoute {

enum class Route { Source, Composer, Console, Nothing };

// The route a dialog takes for each target value; the comparison is exact,
// so "Edit" is an other value like the empty one.
struct Policy {
    Route edit;
    Route comp;
    Route jsc;
    Route other;
};

inline constexpr Policy editElseComposer{Route::Source, Route::Composer, Route::Composer,
                                         Route::Composer};
inline constexpr Policy compElseSource{Route::Source, Route::Composer, Route::Source,
                                       Route::Source};
inline constexpr Policy editElseConsole{Route::Source, Route::Console, Route::Console,
                                        Route::Console};
inline constexpr Policy eachOrNothing{Route::Source, Route::Composer, Route::Console,
                                      Route::Nothing};
inline constexpr Policy sourceAlways{Route::Source, Route::Source, Route::Source, Route::Source};
inline constexpr Policy composerAlways{Route::Composer, Route::Composer, Route::Composer,
                                       Route::Composer};
// Windows that hand their work on to another window instead.
inline constexpr Policy deliversNothing{Route::Nothing, Route::Nothing, Route::Nothing,
                                        Route::Nothing};

// The policy of the dialog registered under name; editElseComposer for a
// name that is not in the table.
const Policy &policyOf(const QString &dialog);
bool hasPolicy(const QString &dialog);

Route pick(const Policy &policy, const QString &target);

// An insertion into a main window that is hidden while the other one shows
// would be overwritten by the next view switch, so it goes to the one showing.
Route visibleRoute(Route route, bool sourceShowing, bool composerShowing);

// Why a window's HTML cannot stand in the composer's page, which would
// change it into something else; empty when it can.
QString composerRefusal(const QString &window, const QString &html);

// The page a window works on: the one of the window it was opened from
// (see Openers::origin). A window of the file viewer shows its page only;
// the main windows share one document, which an insertion reaches in the
// view that shows.
struct Target {
    ComposerView *own = nullptr;  // a window of the file viewer; nullptr: the main windows
    bool gone = false;              // the window it was opened from is gone
};
// A window of the file viewer is its own target; any other window has the
// target of the window that opened it.
Target targetOf(const QWidget *window);

// True when the window that window was opened from is gone; it says so.
bool refuseGone(const QWidget *window);

// The route window's html takes now: into the page of a window of the file
// viewer whichever view its route names, between the main windows by
// visibleRoute; Nothing when the window it was opened from is gone.
Route deliveryRoute(const QWidget *window, Route route);

// The composer window whose page window's composer route ends in; nullptr
// when the window it was opened from is gone.
ComposerView *composerOf(const QWidget *window);

// Delivers window's html by deliveryRoute; HTML that cannot stand in the
// composer's page is refused there with a message, and false returned, as
// it is when the window it was opened for is gone.
bool deliver(const QWidget *window, Route route, const QString &html);

// Readies the source text for markup that window puts in at its caret, as
// deliver does: the caret moves into the body of a page that replaced the
// one window was opened for; false, after a word to the user, where the
// page shows no such markup at the caret (see SourceView::takesMarkupHere).
bool readySource(const QWidget *window, const QString &markup);

// Where an insertion at caret goes in text so that it stands in the body:
// caret itself inside the body (or where text has no body), else the body's
// end.
qsizetype bodyPlace(const QString &text, qsizetype caret);

// The ends of the routes.
void toSource(const QString &html);
void toConsole(const QString &html);

// The selection of the view a delivery route of window ends in, read now
// (the composer's as markup); empty for the console and for no route.
QString selectionIn(const QWidget *window, Route route);

// Selects the text of the source page that equals text: the selection as it
// stands when it does (a switch brings the composer's along), else the first
// such text of the body; where there is none, the selection shrinks to the
// caret, so an insertion there deletes nothing. False when it was not found.
bool selectInSource(const QString &text);

bool sourceShowing();
bool composerShowing();

} // namespace InsertRoute

// The JavaScript console's code box, as the dialogs it opens write into it.
// Positions count characters from 0.
class ConsoleCode
{
public:
    virtual ~ConsoleCode() = default;
    virtual QString code() const = 0;
    virtual void setCode(const QString &text) = 0;
    // Replaces the selection, or inserts at the caret; the caret ends behind it.
    virtual void setSelText(const QString &text) = 0;
    // Where the selection begins, or the caret when nothing is selected.
    virtual qsizetype selStart() const = 0;
    virtual void select(qsizetype start, qsizetype length) = 0;
    virtual void focusCode() = 0;

    // The console window when it is loaded, else nullptr.
    static ConsoleCode *loaded();
};
