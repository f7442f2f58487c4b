/*
 * Second window of the navigation bar creator: it pairs each point's text with a link address and
 * puts the finished bar into the page. addPoint asks for an address for each typed point and adds
 * the pair to m_pairs, which keeps listPoints and listURL in step. createBar cuts the filled
 * template in txtCode down to its style block and builds the bar from points() and urls(). It then
 * makes one document edit that puts the bar at the caret and the style sheet after "<head>".
 */
#include "sitetools/navlisturls.h"

#include "composer/composerwindow.h"
#include "dialogs/listeditor.h"
#include "document/insertroute.h"
#include "document/openers.h"
#include "platform/sourcearea.h"
#include "sitetools/stylesheetwizard.h"
#include "source/sourcewindow.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPointer>

// Keeps the text up to and including the first "</style>", which drops the sample markup after it.
// For "<style>x</style><div>", at is 8 and left(16) returns "<style>x</style>". Text that has
// already been cut this way comes back unchanged.
QString navStyleSheet(const QString &code)
{
    const QLatin1String end("</style>");
    const qsizetype at = code.indexOf(end);
    return at < 0 ? QString() : code.left(at + end.size());
}

// Pairs the entries by index and stops at the shorter list, so three points with two addresses
// give two items. Each item ends with "\r\n", and the whole list has a "<br>" before and after it.
QString navBar(const QStringList &points, const QStringList &urls)
{
    QString bar = QStringLiteral("<br><div id=\"navigation\"><ul>");
    for (qsizetype i = 0; i < points.size() && i < urls.size(); ++i)
        bar += QStringLiteral("<li id=\"lBasic\"><a href=\"") + urls.at(i)
               + QStringLiteral("\">") + points.at(i) + QStringLiteral("</a></li>\r\n");
    return bar + QStringLiteral("</ul></div><br>");
}

DocumentEdit navStyleEdit(const QString &text, qsizetype caret, const QString &styleSheet)
{
    EditedText doc(text, caret);
    const qsizetype head = doc.find(QLatin1String("<head>"));
    // Six is the length of "<head>": for "<html><head><title>", head is 6 and the sheet goes in at
    // 12.
    doc.insert(head < 0 ? 0 : head + 6, styleSheet, false);
    return doc.result(head < 0 ? std::optional(styleSheetAtStartNotice()) : std::nullopt);
}

NavListURLs::NavListURLs()
    : DialogFrame(QStringLiteral("NavListURLs"), QStringLiteral("List With Linked Points : Quorl"))
{
    lblPoints = new QLabel(QStringLiteral("Points: Enter the points here, and press Enter after "
                                          "the point"), this);
    lblPoints->setObjectName(QStringLiteral("lblPoints"));
    txtPoints = textField(QStringLiteral("txtPoints"));
    listPoints = new QListWidget(this);
    listPoints->setObjectName(QStringLiteral("listPoints"));
    listURL = new QListWidget(this);
    listURL->setObjectName(QStringLiteral("listURL"));
    // Column 0 is listPoints and column 1 is listURL; points() and urls() read the entries back by
    // these indexes.
    m_pairs.emplace(QList<QListWidget *>{listPoints, listURL});
    const ListButtons edit = m_pairs->makeButtons(
        this, QStringLiteral("No point selected to remove. Please click on a point in the "
                             "options list"));
    btnAdd = edit.btnAdd;
    btnRemove = edit.btnRemove;
    btnUp = edit.btnUp;
    btnDown = edit.btnDown;
    btnClear = edit.btnClear;
    btnInsert = button(QStringLiteral("btnInsert"), QStringLiteral("Create Navigation Bar"));
    btnHelp = helpButton(QStringLiteral("navmaker.qhp"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblPoints, 0, 0, 1, 3);
    grid->addWidget(txtPoints, 1, 0, 1, 2);
    grid->addWidget(btnAdd, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Options"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("URL"), this), 2, 1);
    grid->addWidget(listPoints, 3, 0);
    grid->addWidget(listURL, 3, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(btnUp);
    side->addWidget(btnDown);
    side->addWidget(btnRemove);
    side->addWidget(btnClear);
    side->addStretch();
    grid->addLayout(side, 3, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnInsert);
    grid->addLayout(buttons, 4, 0, 1, 3);
    resize(560, 400);

    connect(btnAdd, &QPushButton::clicked, this, &NavListURLs::addPoint);
    connect(txtPoints, &QLineEdit::returnPressed, this, &NavListURLs::addPoint);
    connect(btnClear, &QPushButton::clicked, this, [this] { m_pairs->clearAfterQuestion(); });
    connect(btnInsert, &QPushButton::clicked, this, &NavListURLs::createBar);
    // A point and its address are one pair.
    connect(listPoints, &QListWidget::currentRowChanged, listURL,
            [this](int row) { listURL->setCurrentRow(row); });
}

QStringList NavListURLs::points() const
{
    return m_pairs->entries(0);
}

QStringList NavListURLs::urls() const
{
    return m_pairs->entries(1);
}

void NavListURLs::addPoint()
{
    const std::optional<QString> url = Prompter::instance().input(
        QStringLiteral("Enter the url/location to which the point has to be linked to"),
        QStringLiteral("Enter address/URL"), QStringLiteral("http://www.example.com/"));
    // A cancelled prompt and an empty answer both count as no URL. The point text itself is not
    // checked, so an empty field still adds a pair.
    if (url && !url->isEmpty()) {
        m_pairs->add({txtPoints->text(), *url});
    } else {
        Prompter::tell(QStringLiteral("Valid URL was not entered"),
                       QCoreApplication::applicationName(), Prompter::Icon::None);
    }
    // The field is cleared in both branches, so a point whose address was refused has to be typed
    // again.
    txtPoints->clear();
}

void NavListURLs::createBar()
{
    // From here on txtCode holds only the style block. Cutting already cut text changes nothing,
    // so a second click after an early return gives the same sheet.
    txtCode = navStyleSheet(txtCode);
    // A copy, and a guard: the wait for the page may close this window.
    const QString sheet = txtCode;
    const QPointer<NavListURLs> self(this);
    // An empty result stops here with nothing inserted. A null view takes the source path, which
    // needs readySource to accept the bar first.
    const auto target = WholeDocument::showing(this, route() != InsertRoute::Route::Source);
    if (!target)
        return;
    ComposerView *composer = *target;
    const QString bar = navBar(points(), urls());
    if (!composer && !InsertRoute::readySource(this, bar))
        return;
    // The bar at the caret and the style sheet in the head are one edit.
    if (!WholeDocument::apply(composer, composer ? GeneratorRewrite::all
                                                 : GeneratorRewrite::Rewrites(),
                              bar,
                              [&sheet](const QString &text, qsizetype caret) {
                                  return navStyleEdit(text, caret, sheet);
                              }))
        return;
    // After a good edit, a main composer hides the Quorl() window. The source path shows that
    // window instead and writes its area text back through Composr().
    if (composer) {
        if (composer->isMainComposer())
            Quorl()->hide();
    } else {
        Openers::showWindow(Quorl());
        Composr()->writeBackDocument(Quorl()->area->text());
    }
    // unload runs only if this window lived through the edit, which the guard taken before the
    // wait tells.
    if (self)
        unload();
}
