// Pages in every encoding, mark and line end, opened and saved by both main
// windows: unchanged they keep every byte; edited they keep their format.

#include "app/windowregistry.h"
#include "composer/composerwindow.h"
#include "document/documentedit.h"
#include "document/menubuilder.h"
#include "document/optfunctions.h"
#include "document/templates.h"
#include "platform/htmleditview.h"
#include "platform/programexit.h"
#include "platform/sourcearea.h"
#include "platform/textencodings.h"
#include "source/sourcewindow.h"
#include "support/everycode.h"
#include "support/files.h"
#include "support/scriptedprompter.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <algorithm>

using TestEngine::settle;
using TestFiles::bytes;

namespace {

// The pages that the unchanged-page tests open, one row each. Each name is a fixture under
// encodings/. It is copied to a scratch path before it is opened, and its fixture bytes are the
// reference that the saved file must equal.
const QStringList kFixtures = {
    "utf16le-bom.html", "utf16be-bom.html", "utf8-bom-nometa.html", "xml-declaration.html",
    "koi8r-declared.html", "shiftjis-undeclared.html", "lf.html", "crlf.html",
    "no-final-break.html", "utf8-old-meta-commented.html", "ascii-undeclared-references.html",
    "pre-blank-lines.html", "ascii-declared.html", "euckr-declared.html",
    "korean-undeclared.html"};

// The characters of the pages with stray bytes, as both windows must show them.
const QString kStrayTitle = QString::fromUtf8("<title>Caf\u00e9</title>");
// The paragraph text that follows the stray bytes in those pages. strayBytesInComposer appends it
// to three U+FFFD characters to build what the composer must show.
const QString kStrayText =
    QString::fromUtf8(" Anna P\u00e1vlovna \u2014 \u041f\u0440\u0438 \u3042</p>");
// The stray bytes as they stand in the fixtures, with spaces between them. strayBytesInComposer
// replaces this run in the expected file, so the fixtures must hold it exactly as written here.
const QByteArray kStrayBytes("\xe9 \xc3 \xff");

// The text of the Korean pages (see make-fixtures.py), syllables beyond KS X
// 1001 among them.
const QString kKorean = QString::fromUtf8(
    "<p>\ud55c\uad6d\uc5b4\ub294 \ub300\ud55c\ubbfc\uad6d\uacfc \uc870\uc120\ubbfc\uc8fc"
    "\uc8fc\uc758\uc778\ubbfc\uacf5\ud654\uad6d\uc758 \uacf5\uc6a9\uc5b4\uc774\ub2e4. \uc138"
    "\uacc4\uc5d0\uc11c \uc57d \uce60\ucc9c\uce60\ubc31\ub9cc \uba85\uc774 \uc0ac\uc6a9\ud558"
    "\uba70, \ud55c\uae00\ub85c \uc801\ub294\ub2e4. \ub620\ubc29\uac01\ud558\ub294 \uc61b"
    "\ub0a0 \uc774\uc57c\uae30\uc5d0 \ub098\uc624\ub294 \uc778\ubb3c\uc774\ub2e4. \uadf8"
    "\ub294 \ud58f\uc790\ub77c\uace0 \ubd88\ub838\uace0 \ubb65\ubbf8\ub77c\ub294 \ub9d0\uc744"
    " \uc790\uc8fc \ud588\ub2e4. \ub6a1\ub7ec \uc6b0\ub9ac \ub9c8\uc744\uc5d0\ub294 \uc791"
    "\uc740 \ud559\uad50\uac00 \uc788\uc5c8\ub294\ub370, \uc544\uc774\ub4e4\uc740 \uc544"
    "\uce68\ub9c8\ub2e4 \ub178\ub798\ub97c \ubd80\ub974\uba70 \uae38\uc744 \uac78\uc5c8\ub2e4"
    ". \ubd04\uc774 \uc624\uba74 \uaf43\uc774 \ud53c\uace0 \uc5ec\ub984\uc5d0\ub294 \ube44"
    "\uac00 \ub9ce\uc774 \ub0b4\ub9b0\ub2e4.</p>");

// Builds the warning that both windows give at open when a UTF-8 page holds invalid bytes. It is
// the path, a fixed sentence, and then fate, which is the only part that differs between the
// source window and the composer.
ScriptedPrompter::Message strayNote(const QString &path, const QString &fate)
{
    return {path + " holds bytes that are not valid in its encoding (UTF-8). " + fate,
            "Assistant: Quorl", Prompter::Icon::Exclamation};
}

// Reads a fixture from the encodings folder. Saved files are compared against these bytes.
QByteArray fixtureBytes(const QString &name)
{
    return bytes(TestEnv::fixture("encodings/" + name));
}

} // namespace

// Each test copies or writes a page to a scratch path and opens it in the source window (Quorl())
// or the composer (Composr()), answering each prompt from a script. It then saves and compares the
// file's bytes with the bytes expected. Most tests expect the saved file to equal the opened one
// exactly.
class TestPageEncodings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void unchangedSourceKeepsEveryByte_data();
    void unchangedSourceKeepsEveryByte();
    void unchangedComposerKeepsEveryByte_data();
    void unchangedComposerKeepsEveryByte();
    void everyCodeKeepsEveryByte_data();
    void everyCodeKeepsEveryByte();
    void wholeDocumentEditKeepsTheDeclaration();
    void editedPageKeepsItsFormat_data();
    void editedPageKeepsItsFormat();
    void importedTemplateKeepsItsFormat_data();
    void importedTemplateKeepsItsFormat();
    void strayBytesKeptInSource_data();
    void strayBytesKeptInSource();
    void strayBytesInComposer_data();
    void strayBytesInComposer();
    void privateUseCharactersAreCharacters_data();
    void privateUseCharactersAreCharacters();
    void plaintextPageKeepsItsSize();
    void asciiPageTakesReferences_data();
    void asciiPageTakesReferences();
    void encodingBrowsersDoNotReadIsSaidAtOpen_data();
    void encodingBrowsersDoNotReadIsSaidAtOpen();
    void koreanPageInBothWindows_data();
    void koreanPageInBothWindows();
    void binaryFileIsRefused();
    void bigPageWithMark();

private:
    using Note = std::optional<ScriptedPrompter::Message>;
    void openInSource(const QString &path, const Note &note = {});
    void openInComposer(const QString &path, const Note &note = {});
    QString scratchCopy(const QString &fixture);
    TestEnv m_env;
};

void TestPageEncodings::initTestCase()
{
    // Windows are registered once for the whole run. The exit handler is replaced by one that does
    // nothing, so whatever the windows would do on exit does nothing during the tests.
    registerWindows();
    ProgramExit::setHandlerForTests([] {});
}

void TestPageEncodings::cleanup()
{
    // QtTest calls cleanup after every test function, so the windows are unloaded between tests
    // and each test finds them fresh.
    TestEnv::unloadWindows();
}

QString TestPageEncodings::scratchCopy(const QString &fixture)
{
    const QString path = m_env.scratch(fixture);
    // qFatal stops the whole run here, because a test that goes on without its scratch copy would
    // compare against a file that was never written.
    if (!TestFiles::write(path, fixtureBytes(fixture)))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Opens path through the source window's own Open command. The scripted prompter answers the file
// chooser with path and, when note is given, expects that message next; this is the warning that
// some pages draw at open. QV_VERIFY_PROMPTS then checks that the prompts went as scripted.
void TestPageEncodings::openInSource(const QString &path, const Note &note)
{
    Quorl()->star.clear();
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    if (note)
        p.expect(*note);
    Quorl()->Open();
    QV_VERIFY_PROMPTS(p);
}

// Works like openInSource, but through the composer. ShowVevevodi brings the composer up, and Open
// is called only once the window is exposed and its edit view has settled. The view is settled
// again afterwards, so the checks that read it see the opened page.
void TestPageEncodings::openInComposer(const QString &path, const Note &note)
{
    SourceWindow *q = Quorl();
    ComposerWindow *c = Composr();
    q->star.clear();
    ShowVevevodi();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    QVERIFY(settle(c->txtComp));
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    if (note)
        p.expect(*note);
    c->Open();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(c->txtComp));
}

// One row per fixture, named after its file.
void TestPageEncodings::unchangedSourceKeepsEveryByte_data()
{
    QTest::addColumn<QString>("fixture");
    for (const QString &name : kFixtures)
        QTest::newRow(qPrintable(name)) << name;
}

// An unchanged page opened and saved in the source window must come back byte for byte. That
// covers its encoding, byte-order mark, line ends, and a final line break or the lack of one.
void TestPageEncodings::unchangedSourceKeepsEveryByte()
{
    QFETCH(QString, fixture);
    const QString path = scratchCopy(fixture);
    openInSource(path);
    Quorl()->Save();
    QCOMPARE(bytes(path), fixtureBytes(fixture));
}

void TestPageEncodings::unchangedComposerKeepsEveryByte_data()
{
    // The composer runs on the same rows as the source window.
    unchangedSourceKeepsEveryByte_data();
}

void TestPageEncodings::unchangedComposerKeepsEveryByte()
{
    QFETCH(QString, fixture);
    const QString path = scratchCopy(fixture);
    openInComposer(path);
    // Every character arrives: nothing shown as escaped text or lost.
    const QString body = TestEngine::body(Composr()->txtComp);
    // Three signs are looked for. U+00C3 is what UTF-8 text shows before many accented letters
    // when it is read as a one-byte Latin encoding. NUL characters are what UTF-16 yields when
    // read one byte at a time. A literal "&lt;" is markup that turned into visible text.
    QVERIFY2(!body.contains(u'\u00c3') && !body.contains(QChar(0)) && !body.contains("&lt;"),
             qPrintable(body));
    // The composer's save must also give the fixture back byte for byte.
    Composr()->Save();
    QCOMPARE(bytes(path), fixtureBytes(fixture));
}

void TestPageEncodings::everyCodeKeepsEveryByte_data()
{
    // Every two-byte code in the source window, the codes the Encoding
    // Standard calls errors among them; every code that is a character in
    // the composer, which cannot keep the others. Characters with two codes
    // keep the one the page used.
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("composer");
    QTest::addColumn<QByteArray>("page");
    // The list of encodings comes from EveryCode. ISO-2022-JP is appended by hand, with
    // jis0208Pairs as its codes.
    QList<EveryCode::Codes> all = EveryCode::twoByteEncodings();
    all.append({"ISO-2022-JP", "iso-2022-jp", {}, {}, EveryCode::jis0208Pairs()});
    for (const EveryCode::Codes &c : all) {
        // ISO-2022-JP is the one encoding whose pairs mean nothing on their own. Each pair is
        // decoded inside the escape into the two-byte set and the escape back, and the page is
        // built by iso2022JpPage.
        const bool shifts = c.name == u"ISO-2022-JP";
        QList<QByteArray> codes = EveryCode::codes(c), characters;
        // A code counts as a character when TextEncodings::decode succeeds on it, wrapped in the
        // escapes for ISO-2022-JP. The codes that fail are the ones the composer cannot keep.
        for (const QByteArray &code : codes) {
            if (TextEncodings::decode(shifts ? "\x1b$B" + code + "\x1b(B" : code, c.name))
                characters.append(code);
        }
        // For gb18030, the four-byte codes come only from a sample and go only into characters.
        // Its source-window row, which takes codes, therefore tests the two-byte codes alone.
        if (c.name == u"gb18030")
            characters += EveryCode::gb18030FourByteSample();
        // Builds the page file from a list of codes. ISO-2022-JP uses iso2022JpPage; every other
        // encoding uses EveryCode::page with its label.
        const auto page = [&](const QList<QByteArray> &codes) {
            return shifts ? EveryCode::iso2022JpPage(codes) : EveryCode::page(c.label, codes);
        };
        // Each encoding gives two rows. The source window gets every code, except for ISO-2022-JP,
        // where it too gets only the characters. The composer always gets only the characters.
        QTest::addRow("%s, source window", qPrintable(c.name))
            << c.name << false << page(shifts ? characters : codes);
        QTest::addRow("%s, composer", qPrintable(c.name)) << c.name << true << page(characters);
    }
}

void TestPageEncodings::everyCodeKeepsEveryByte()
{
    QFETCH(QString, encoding);
    QFETCH(bool, composer);
    QFETCH(QByteArray, page);
    const QString path = m_env.scratch("every-code.html");
    QVERIFY(TestFiles::write(path, page));
    QString text;
    TextFiles::Format format;
    // The page is decoded here before it is opened. The detected encoding must be the row's
    // encoding, and format.keptBytes tells whether the open will warn about invalid bytes, so the
    // note is expected exactly when it is set.
    QVERIFY(TextFiles::decode(page, &text, &format));
    QCOMPARE(format.encoding, encoding);
    Note note;
    if (format.keptBytes) {
        note = ScriptedPrompter::Message{
            path + " holds bytes that are not valid in its encoding (" + encoding
                + "). They are kept as they are, and saved unchanged.",
            "Assistant: Quorl", Prompter::Icon::Exclamation};
    }
    // Whichever window the row names opens the page and saves it unchanged.
    if (composer) {
        openInComposer(path, note);
        Composr()->Save();
    } else {
        openInSource(path, note);
        Quorl()->Save();
    }
    const QByteArray saved = bytes(path);
    // differs counts how many leading bytes the saved file and the page share. On a failure, the
    // message gives that index and 24 bytes in hex starting 8 bytes before it, which points at the
    // code that changed.
    qsizetype differs = 0;
    while (differs < qMin(saved.size(), page.size()) && saved.at(differs) == page.at(differs))
        ++differs;
    QVERIFY2(saved == page, qPrintable(QString("first difference at byte %1: %2")
                                           .arg(differs)
                                           .arg(QString::fromLatin1(
                                               saved.mid(differs - 8, 24).toHex(' ')))));
}

void TestPageEncodings::wholeDocumentEditKeepsTheDeclaration()
{
    // A dialog's edit puts the page back in place of the composer's, and its
    // Undo puts the nodes before it back: the declaration lives through both.
    const QString path = scratchCopy("xml-declaration.html");
    openInComposer(path);
    // WholeDocument::apply runs the lambda on the page's text and puts its result back in the
    // composer. The lambda inserts a meta element just before </head>.
    QVERIFY(WholeDocument::apply(Composr(), {}, [](const QString &text) {
        EditedText edited(text, 0);
        edited.insert(edited.find(QLatin1String("</head>")), "<meta name=\"made\">");
        return edited.result();
    }));
    QVERIFY(settle(Composr()->txtComp));
    Composr()->Save();
    const QByteArray edited = bytes(path);
    // The saved file must start with the fixture's declaration exactly, including its encoding
    // name and CRLF. It must hold that declaration only once, so rebuilding the page from the edit
    // neither loses it nor adds a second.
    QVERIFY2(edited.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"),
             edited.left(80).constData());
    // The page is XHTML (declared, its root in the XHTML namespace): XML.
    QVERIFY2(edited.contains("<meta name=\"made\" />"), edited.constData());
    QVERIFY2(edited.count("xml version") == 1, edited.constData());

    // Undo through the menu item named mnuUndo. The save after it must give the fixture back byte
    // for byte, declaration included.
    Menus::find(Composr(), "mnuUndo")->trigger();
    QVERIFY(settle(Composr()->txtComp));
    Composr()->Save();
    QCOMPARE(bytes(path), fixtureBytes("xml-declaration.html"));
}

void TestPageEncodings::editedPageKeepsItsFormat_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<QByteArray>("expected");
    // The text that is typed. It holds a Latin letter, a Cyrillic letter, a kana and a CRLF, so
    // each row shows what its encoding does with characters it has and characters it lacks, and
    // with a line end that may differ from the file's.
    const QString typed = QString::fromUtf8("<!-- \u00e9 \u041c \u3042 -->\r\n");
    // Encodes text with the Qt encoder named by name. It is used where the expected bytes are
    // simply the typed text in that encoding.
    const auto as = [](const char *name, const QString &text) {
        QStringEncoder e(name);
        return QByteArray(e(text));
    };
    // lf.html is UTF-8 with LF line ends. The typed characters become UTF-8 and the typed CRLF
    // becomes LF.
    QTest::newRow("lf") << "lf.html" << typed << QByteArray()
                        << QByteArray("<!-- \xc3\xa9 \xd0\x9c \xe3\x81\x82 -->\n");
    // The UTF-16BE and UTF-8 rows keep their mark first, and the typed text is written in their
    // encoding with the CRLF unchanged.
    QTest::newRow("utf-16be with mark")
        << "utf16be-bom.html" << typed << QByteArray("\xfe\xff")
        << as("UTF-16BE", typed);
    QTest::newRow("utf-8 with mark")
        << "utf8-bom-nometa.html" << typed << QByteArray("\xef\xbb\xbf") << typed.toUtf8();
    // The Cyrillic letter becomes one KOI8-R byte. The characters KOI8-R lacks become decimal
    // references: U+00E9 gives &#233; and U+3042 gives &#12354;.
    QTest::newRow("koi8-r") << "koi8r-declared.html" << typed << QByteArray()
                            << QByteArray("<!-- &#233; \xed &#12354; -->\r\n");
    // Private-use characters are written as characters. In UTF-8 each takes three bytes; in KOI8-R
    // they become references, with U+F700 = 63232 and U+F7A0 = 63392.
    const QString icons = QString::fromUtf8("\uf700\uf7a0");
    QTest::newRow("lf, icons typed") << "lf.html" << icons << QByteArray()
                                     << QByteArray("\xef\x9c\x80\xef\x9e\xa0");
    QTest::newRow("koi8-r, icons typed") << "koi8r-declared.html" << icons << QByteArray()
                                         << QByteArray("&#63232;&#63392;");
    // An undeclared Shift_JIS page is written back in Shift_JIS. The Cyrillic letter and the kana
    // become two-byte codes, and é, which the encoding lacks, becomes &#233;.
    QTest::newRow("undeclared shift_jis") << "shiftjis-undeclared.html" << typed << QByteArray()
                                          << QByteArray("<!-- &#233; \x84\x4d \x82\xa0 -->\r\n");
}

void TestPageEncodings::editedPageKeepsItsFormat()
{
    QFETCH(QString, fixture);
    QFETCH(QString, typed);
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, expected);
    const QByteArray original = fixtureBytes(fixture);
    // The row's mark must really be how the fixture starts, or the expected bytes built below
    // would be wrong.
    QVERIFY(original.startsWith(mark));
    const QString path = scratchCopy(fixture);
    openInSource(path);
    SourceWindow *q = Quorl();
    // The insertion point goes to 0 and typed goes in there. The expected bytes show that position
    // 0 of the text lies after any byte-order mark.
    q->area->setSelStart(0);
    q->area->setSelText(typed);
    q->Save();
    // The expected file is the mark, then typed in the file's encoding and line ends, then every
    // original byte after the mark.
    QCOMPARE(bytes(path), mark + expected + original.mid(mark.size()));
}

void TestPageEncodings::importedTemplateKeepsItsFormat_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("utf-8 with mark") << "utf8-bom-nometa.html";
    QTest::newRow("utf-16le") << "utf16le-bom.html";
    QTest::newRow("lf") << "lf.html";
}

void TestPageEncodings::importedTemplateKeepsItsFormat()
{
    QFETCH(QString, fixture);
    const QString path = scratchCopy(fixture);
    Quorl()->star.clear();
    ShowVevevodi();
    // The composer must be up and settled before ImportTemplate, which takes its page from the
    // composer.
    QVERIFY(settle(Composr()->txtComp));
    using Msg = ScriptedPrompter::Message;
    ScriptedPrompter p;
    // The scripted exchange runs in order: a question answered Yes, the file chooser answered with
    // path, "Kept" given as the template's name, and the closing notice.
    p.expect(Msg{"", "Assistant: Quorl", Prompter::Icon::Question, Prompter::Buttons::YesNo,
                 Prompter::Answer::Yes});
    p.expect(ScriptedPrompter::OpenFile{"", path});
    p.expect(ScriptedPrompter::Input{"Enter the name of the template", "Import Template",
                                     "Kept"});
    p.expect(Msg{"Template Imported!", "Template Manager", Prompter::Icon::Information});
    Templates::ImportTemplate(Quorl()->comdlg, Composr());
    QV_VERIFY_PROMPTS(p);
    // The template is the page as the composer writes it, without a final line break.
    QByteArray expected = fixtureBytes(fixture);
    // The template has no final line break. The UTF-16 fixtures lose 4 bytes (CR and LF, two bytes
    // each), lf.html loses its one LF byte, and the UTF-8 file loses CR LF, 2 bytes.
    expected.chop(fixture.startsWith("utf16") ? 4 : fixture == "lf.html" ? 1 : 2);
    // The imported template is saved in Templates::folder() as "Temp" followed by the name given,
    // so the name "Kept" gives TempKept.html.
    QCOMPARE(bytes(QDir(Templates::folder()).filePath("TempKept.html")), expected);
}

void TestPageEncodings::strayBytesKeptInSource_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("declared") << "utf8-invalid-declared.html";
    QTest::newRow("undeclared") << "utf8-invalid-undeclared.html";
}

void TestPageEncodings::strayBytesKeptInSource()
{
    // The page is read in its encoding all the same; the stray bytes stay
    // as they were, through a switch to the composer and back too.
    QFETCH(QString, fixture);
    const QString path = scratchCopy(fixture);
    // The source window warns at open, ending with the promise that it keeps the bytes.
    openInSource(path, strayNote(path, "They are kept as they are, and saved unchanged."));
    const QString text = Quorl()->area->text();
    // The valid text around the stray bytes must read as UTF-8 in both the title and the
    // paragraph, whether the page declares its encoding or not.
    QVERIFY2(text.contains(kStrayTitle) && text.contains(kStrayText), qPrintable(text));
    // Showing the composer and then its source view takes the page through the composer and back
    // into the source window.
    ShowVevevodi();
    QVERIFY(settle(Composr()->txtComp));
    Composr()->showSourceView();
    using TextEncodings::keptByte;
    // After that round trip, each stray byte is still in the text as keptByte of its value, and
    // the source window's save then writes the fixture back byte for byte.
    QVERIFY(Quorl()->area->text().contains("Caf" + QString(keptByte(0xe9)) + ' ' + keptByte(0xc3)
                                           + ' ' + keptByte(0xff)));
    Quorl()->Save();
    QCOMPARE(bytes(path), fixtureBytes(fixture));
}

void TestPageEncodings::strayBytesInComposer_data()
{
    strayBytesKeptInSource_data();
}

void TestPageEncodings::strayBytesInComposer()
{
    // The composer shows each stray byte as a browser does and says, before
    // any save, that it writes that character in its place; nothing else changes.
    QFETCH(QString, fixture);
    const QString path = scratchCopy(fixture);
    // The composer warns at open that it shows the bytes as U+FFFD and will write that character
    // on save. The warning comes before any save.
    openInComposer(path, strayNote(path, QString::fromUtf8(
                                             "The composer shows each of them as \ufffd and "
                                             "cannot keep it: a save from the composer writes "
                                             "that character in its place. The source window "
                                             "keeps them.")));
    // What the composer shows: the paragraph with one U+FFFD for each stray byte, followed by the
    // rest of its text.
    const QString shown = QString::fromUtf8("<p>Caf\ufffd \ufffd \ufffd") + kStrayText;
    QVERIFY2(TestEngine::body(Composr()->txtComp).contains(shown),
             qPrintable(TestEngine::body(Composr()->txtComp)));
    Composr()->Save();
    QByteArray expected = fixtureBytes(fixture);
    // Each stray byte becomes EF BF BD, the UTF-8 form of U+FFFD. One byte turns into three, so
    // the file grows by 2 bytes per stray byte, 6 bytes in all, and nothing else in it changes.
    expected.replace(kStrayBytes, "\xef\xbf\xbd \xef\xbf\xbd \xef\xbf\xbd");
    QCOMPARE(bytes(path), expected);

    // Text typed into the page is written in the page's encoding.
    QVERIFY(Composr()->txtComp->evaluate(QString::fromUtf8(
        "(document.querySelector('p').textContent = 'typed \u00e9 \u2014', true)")));
    // The paragraph's text was set through the engine. This save must write é and the em dash in
    // UTF-8, the page's encoding.
    Composr()->Save();
    QVERIFY2(bytes(path).contains("<p>typed \xc3\xa9 \xe2\x80\x94</p>"), bytes(path).constData());
}

void TestPageEncodings::privateUseCharactersAreCharacters_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("composerWrites");
    QTest::addColumn<QByteArray>("typed");
    // The UTF-8 bytes of U+F700 and U+F73C, three bytes each, which is what the typed icons must
    // become in a UTF-8 page.
    const QByteArray utf8("\xef\x9c\x80\xef\x9c\xbc");
    QTest::newRow("utf-8, the characters") << "pua-utf8-literal.html" << "pua-utf8-literal.html"
                                           << utf8;
    // A UTF-8 page that spells the icons as references is saved by the composer as characters, so
    // it must equal the literal fixture.
    QTest::newRow("utf-8, references") << "pua-utf8-references.html" << "pua-utf8-literal.html"
                                       << utf8;
    // In an ASCII page the icons can only be written as references: U+F700 = 63232 and U+F73C =
    // 63292.
    QTest::newRow("ascii, references") << "pua-ascii-references.html"
                                       << "pua-ascii-references.html"
                                       << QByteArray("&#63232;&#63292;");
}

void TestPageEncodings::privateUseCharactersAreCharacters()
{
    // Icon fonts name their glyphs by private-use characters: both windows
    // keep them as characters, with no word of bytes that are not valid.
    QFETCH(QString, fixture);
    QFETCH(QString, composerWrites);
    QFETCH(QByteArray, typed);
    const QString path = scratchCopy(fixture);
    // The source window saves each form unchanged, references and all.
    openInSource(path);
    Quorl()->Save();
    QCOMPARE(bytes(path), fixtureBytes(fixture));

    openInComposer(path);
    const QString body = TestEngine::body(Composr()->txtComp);
    // Each of the four icons must reach the composer as one character inside its own <i
    // class="fa">.
    for (const QChar icon : QString::fromUtf8("\uf700\uf70c\uf7a0\uf73c"))
        QVERIFY2(body.contains(QString("<i class=\"fa\">") + icon + "</i>"), qPrintable(body));
    Composr()->Save();
    // The composer writes characters wherever the encoding has them, so the references page comes
    // out as the literal one; in ASCII they stay references.
    QCOMPARE(bytes(path), fixtureBytes(composerWrites));

    QVERIFY(Composr()->txtComp->evaluate(
        QString::fromUtf8("(document.querySelector('p').textContent = '\uf700\uf73c', true)")));
    Composr()->Save();
    // The two icons that were typed must be written in the page's own encoding, as the row says.
    QVERIFY2(bytes(path).contains("<p>" + typed + "</p>"), bytes(path).constData());
}

void TestPageEncodings::plaintextPageKeepsItsSize()
{
    // What follows <plaintext> is its text to the end of the file: a save
    // that wrote end tags after it would add them to the text every time.
    const QString path = scratchCopy("plaintext.html");
    // Two rounds. The second opens what the first saved, so anything a save appended after
    // <plaintext> would already break the first compare and would grow again in the second.
    for (int round = 0; round < 2; ++round) {
        openInComposer(path);
        Composr()->Save();
        QCOMPARE(bytes(path), fixtureBytes("plaintext.html"));
    }
}

void TestPageEncodings::asciiPageTakesReferences_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("undeclared") << "ascii-undeclared-references.html";
    QTest::newRow("declared us-ascii") << "ascii-declared.html";
}

void TestPageEncodings::asciiPageTakesReferences()
{
    // A page that says nothing of its encoding and holds only ASCII may be
    // read as any encoding, and one said to be ASCII holds nothing else:
    // what the composer adds to either comes as references.
    QFETCH(QString, fixture);
    const QString path = scratchCopy(fixture);
    openInComposer(path);
    // The text holds é, an en dash, an em dash and U+1F600, a character beyond the Basic
    // Multilingual Plane.
    QVERIFY(Composr()->txtComp->evaluate(QString::fromUtf8(
        "(document.querySelector('p').textContent = 'caf\u00e9 \u2013 \u2014 \U0001F600',"
        " true)")));
    Composr()->Save();
    const QByteArray saved = bytes(path);
    // Each character is written as one decimal reference to its code point: 233, 8211, 8212, and
    // 128512 for U+1F600 (0x1F600). U+1F600 does not become two references to its UTF-16 halves.
    QVERIFY2(saved.contains("<p>caf&#233; &#8211; &#8212; &#128512;</p>"), saved.constData());
    // Every byte of the saved file must be below 0x80, so the whole file stays ASCII.
    QVERIFY(std::all_of(saved.begin(), saved.end(), [](char c) { return uchar(c) < 0x80; }));
}

void TestPageEncodings::encodingBrowsersDoNotReadIsSaidAtOpen_data()
{
    QTest::addColumn<QString>("fixture");
    // Each row gives the fixture, the warning text that follows the path, and the fate that each
    // window adds. The fate is empty where that window adds nothing.
    QTest::addColumn<QString>("note");       // after the path
    QTest::addColumn<QString>("sourceFate"); // then, where the window tells one
    QTest::addColumn<QString>("composerFate");
    // The unknown label is passed over and the page is read as UTF-8. Neither window adds anything
    // after the note.
    QTest::newRow("a label browsers do not know")
        << "unknown-label.html"
        << " declares the encoding \"x-no-such\", which browsers do not know and pass over: "
           "it is read as UTF-8."
        << "" << "";
    // Under a label that browsers refuse, every byte counts as invalid, so each window adds the
    // fate it adds for stray bytes.
    QTest::newRow("a label browsers refuse")
        << "iso2022kr-declared.html"
        << QString::fromUtf8(" declares the encoding \"iso-2022-kr\", which browsers refuse "
                             "to read: they show the page as a single \ufffd, and no byte of "
                             "it is valid in that encoding. ")
        << "They are kept as they are, and saved unchanged."
        << QString::fromUtf8("The composer shows each of them as \ufffd and cannot keep it: a "
                             "save from the composer writes that character in its place. The "
                             "source window keeps them.");
    // The detector names an encoding that browsers do not read, so the page is read as
    // windows-1252 and the note tells how to change that.
    QTest::newRow("undeclared, the detector names one browsers do not read")
        << "czech-undeclared.html"
        << " does not declare its encoding and looks like IBM852, which browsers do not read: "
           "it is read as windows-1252. Declare the encoding in the page to have it read "
           "otherwise."
        << "" << "";
}

void TestPageEncodings::encodingBrowsersDoNotReadIsSaidAtOpen()
{
    QFETCH(QString, fixture);
    QFETCH(QString, note);
    QFETCH(QString, sourceFate);
    QFETCH(QString, composerFate);
    const QString path = scratchCopy(fixture);
    // Builds the full message as path, note and fate joined with nothing between them, so each
    // note carries its own spaces.
    const auto told = [&](const QString &fate) {
        return ScriptedPrompter::Message{path + note + fate, "Assistant: Quorl",
                                         Prompter::Icon::Exclamation};
    };
    // The source window warns and then saves the file back byte for byte. The composer must then
    // give the same warning with its own fate.
    openInSource(path, told(sourceFate));
    Quorl()->Save();
    QCOMPARE(bytes(path), fixtureBytes(fixture));
    openInComposer(path, told(composerFate));
}

void TestPageEncodings::koreanPageInBothWindows_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("declared euc-kr") << "euckr-declared.html";
    QTest::newRow("undeclared, the detector says UHC") << "korean-undeclared.html";
}

void TestPageEncodings::koreanPageInBothWindows()
{
    // Read as code page 949, as browsers read both: every syllable is one,
    // none is said to be invalid, and both windows show the same text.
    QFETCH(QString, fixture);
    const QString path = scratchCopy(fixture);
    openInSource(path);
    QVERIFY2(Quorl()->area->text().contains(kKorean), qPrintable(Quorl()->area->text()));
    // The source window reports EUC-KR for both rows, the declared one and the one the detector
    // calls UHC.
    QCOMPARE(Quorl()->documentFormat.encoding, QString("EUC-KR"));
    openInComposer(path);
    // The composer's body is checked again until it holds the whole text.
    QV_TRY_VERIFY(TestEngine::body(Composr()->txtComp).contains(kKorean));
}

void TestPageEncodings::binaryFileIsRefused()
{
    const QString path = m_env.scratch("picture.html");
    // The length 16 is given because the data holds NUL bytes, where a plain C string would stop:
    // 6 bytes of header, 7 bytes, then "<p>".
    QVERIFY(TestFiles::write(path, QByteArray("GIF89a\x01\0\x01\0\x80\0\0<p>", 16)));
    SourceWindow *q = Quorl();
    // The window holds a page and a path before the open, so the checks below can see that a
    // refused open changes neither.
    q->area->setText("<p>kept</p>");
    q->DocumentPath = "/before.html";
    q->star.clear();
    // The refusal names the path and the reason. Both windows must show this exact text as a
    // critical message.
    const QString refused = "Unable to open " + path + "\r\nThe file holds NUL bytes and is no "
                            "UTF-16 or UTF-32 text, so it is not a page.";
    ScriptedPrompter p;
    p.expect(ScriptedPrompter::OpenFile{"", path});
    p.expect(ScriptedPrompter::Message{refused, "Assistant: Quorl", Prompter::Icon::Critical});
    q->Open();
    QV_VERIFY_PROMPTS(p);
    // After the refusal, the source window still has its old text and its old path.
    QCOMPARE(q->area->text(), QString("<p>kept</p>"));
    QCOMPARE(q->DocumentPath, QString("/before.html"));

    // The composer's Open says the same and keeps its page.
    q->star.clear();
    ShowVevevodi();
    QVERIFY(settle(Composr()->txtComp));
    // The composer is shown while the source window still holds <p>kept</p>. Its Open must give
    // the same refusal.
    p.expect(ScriptedPrompter::OpenFile{"", path});
    p.expect(ScriptedPrompter::Message{refused, "Assistant: Quorl", Prompter::Icon::Critical});
    Composr()->Open();
    QV_VERIFY_PROMPTS(p);
    QVERIFY(settle(Composr()->txtComp));
    // The composer still shows the page it had before the refused open, and the document path is
    // unchanged.
    QCOMPARE(TestEngine::body(Composr()->txtComp), QString("<p>kept</p>"));
    QCOMPARE(q->DocumentPath, QString("/before.html"));
}

void TestPageEncodings::bigPageWithMark()
{
    // A book of some 4 MB in UTF-8 with a mark and no META.
    QByteArray page = "\xef\xbb\xbf<!DOCTYPE html>\r\n<html><head>\r\n<title>Book</title>\r\n"
                      "</head>\r\n<body>\r\n";
    const QByteArray para = "<p>\xc2\xab" "Anna P\xc3\xa1vlovna\xc2\xbb said the prince, and "
                            "went on with his long story of the evening.</p>\r\n";
    // Paragraphs are added until the page reaches 4 MiB (4194304 bytes). The page ends up just
    // over that size, and then the closing tags are appended.
    while (page.size() < 4 * 1024 * 1024)
        page += para;
    page += "</body></html>\r\n";
    const QString path = m_env.scratch("book.html");
    QVERIFY(TestFiles::write(path, page));

    // The timings are only logged, never checked. restart() returns the source window's time and
    // starts the clock for the composer.
    QElapsedTimer timer;
    timer.start();
    openInSource(path);
    Quorl()->Save();
    qInfo("source window: open and save of %lld bytes in %lld ms", qlonglong(page.size()),
          timer.restart());
    // Both windows must keep the whole page byte for byte, mark included.
    QCOMPARE(bytes(path), page);

    openInComposer(path);
    Composr()->Save();
    qInfo("composer: open and save in %lld ms", timer.elapsed());
    QCOMPARE(bytes(path), page);
}

QTEST_MAIN(TestPageEncodings)
#include "tst_pageencodings.moc"
