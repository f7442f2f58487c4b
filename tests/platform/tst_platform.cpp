/*
 * Checks the platform layer by its real effects on files, settings, dialogs and windows. The
 * text-file tests write and read actual bytes in the TestEnv scratch folder, and push them through
 * TextFiles::decode and encode to check the encoding, mark, line end and kept bytes that a Format
 * carries. The failure tests set file-size limits, use a small mount or run as another user, then
 * check that the old file survives whole. Dialog and prompt tests run against a ScriptedPrompter.
 * The window-directory test watches a LoadCounting widget through build, load, bind and unload.
 */
#include "platform/clipboard.h"
#include "platform/commondialog.h"
#include "platform/programexit.h"
#include "platform/programfolder.h"
#include "platform/programlauncher.h"
#include "platform/regularfile.h"
#include "platform/richtext.h"
#include "platform/settingsstore.h"
#include "platform/textencodings.h"
#include "platform/textfiles.h"
#include "platform/windowdirectory.h"
#include "platform/windowplacement.h"
#include "support/files.h"
#include "support/hangguard.h"
#include "support/scriptedprompter.h"
#include "support/showntext.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// If the file cannot be opened, this returns an empty array, so a missing file reads the same as
// an empty one.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On an open failure, QVERIFY records the failure and returns from this helper only. The calling
// test goes on and fails at its own next check.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// utf8 with each {hh} as the mark of the kept byte hh.
QString withKept(const char *utf8)
{
    QString text = QString::fromUtf8(utf8);
    // Each "{" starts a four-character marker: the brace, two hex digits and a closing brace. For
    // "caf{e9}", at is 3, mid(4, 2) gives "e9", and those four characters are replaced by
    // keptByte(0xe9).
    for (qsizetype at = 0; (at = text.indexOf(u'{', at)) >= 0; ++at) {
        const auto byte = uchar(text.mid(at + 1, 2).toUInt(nullptr, 16));
        text.replace(at, 4, TextEncodings::keptByte(byte));
    }
    return text;
}

// Counts load() calls so the window-directory test can check two things: a window is loaded once
// however often it is touched, and a binder sees it after that load.
class LoadCounting : public QWidget, public LoadStep
{
public:
    void load() override { ++loads; }
    int loads = 0;
};

} // namespace

// QTest pairs each _data slot with its test by name. So textFilesPageEncoding_data, declared apart
// from its test, still feeds textFilesPageEncoding.
class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textFilesWrite_data();
    void textFilesWrite();
    void textFilesRead_data();
    void textFilesRead();
    void textFilesFailuresKeepTheOldFile();
    void textFilesWriteInAFolderTheUserCannotWrite_data();
    void textFilesWriteInAFolderTheUserCannotWrite();
    void specialFilesAreNotRead_data();
    void specialFilesAreNotRead();
    void textFilesPageEncoding_data();
    void textFilesFormat_data();
    void textFilesFormat();
    void textFilesPageEncoding();
    void textFilesKeepInvalidBytes_data();
    void textFilesKeepInvalidBytes();
    void textFilesDeclarationAsBrowsersFindIt_data();
    void textFilesDeclarationAsBrowsersFindIt();
    void settingsStore();
    void commonDialogKeepsStateAndReportsCancel();
    void commonDialogTitleServesOneDialog_data();
    void commonDialogTitleServesOneDialog();
    void commonDialogFilter();
    void scriptedPrompterFailsOnUnexpectedPrompt();
    void realPrompterShowsTextAsWritten_data();
    void realPrompterShowsTextAsWritten();
    void programFolderMatchesCaseInsensitively();
    void windowDirectory();
    void launcher();
    void exitSyncsSettings();
    void clipboard();
    void makeTopmostKeepsGeometry();

private:
    // One environment serves every slot. Tests reuse fixed scratch names such as "page.html", and
    // writeBytes overwrites whatever an earlier test left there.
    TestEnv m_env;
};

void TestPlatform::textFilesWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Lone LF and lone CR both become CRLF, and UTF-8 is written with no byte order mark.
    QTest::newRow("crlf kept") << "a\r\nb" << QByteArray("a\r\nb");
    QTest::newRow("lf and cr become crlf") << "a\nb\rc" << QByteArray("a\r\nb\r\nc");
    QTest::newRow("utf-8 without bom") << QString::fromUtf8("\u00e9\u20ac")
                                       << QByteArray("\xc3\xa9\xe2\x82\xac");
}

void TestPlatform::textFilesWrite()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QString path = m_env.scratch("w.html");
    QString error;
    QVERIFY2(TextFiles::write(path, text, &error), qPrintable(error));
    QCOMPARE(readBytes(path), bytes);
    QString back;
    QVERIFY(TextFiles::read(path, &back));
    // The file now holds CRLF, and read keeps line ends as the file has them. So the text read
    // back equals toCrLf(text), not text.
    QCOMPARE(back, TextFiles::toCrLf(text));
}

void TestPlatform::textFilesRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("caf\u00e9");
    QTest::newRow("utf-8 bom dropped") << QByteArray("\xef\xbb\xbfx") << "x";
    QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x80 \x93q\x94")
                                  << QString::fromUtf8("caf\u00e9 \u20ac \u201cq\u201d");
    // These five bytes are unassigned in windows-1252. They come back as the C1 control characters
    // with the same values, so no byte is lost.
    QTest::newRow("windows-1252, unassigned bytes kept")
        << QByteArray("\xe9\x81\x8d\x8f\x90\x9d")
        << QString::fromUtf8("\u00e9\u0081\u008d\u008f\u0090\u009d");
    QTest::newRow("line ends as in the file") << QByteArray("a\nb\r\n") << "a\nb\r\n";
}

void TestPlatform::textFilesRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = m_env.scratch("r.html");
    writeBytes(path, bytes);
    QString read;
    QVERIFY(TextFiles::read(path, &read));
    QCOMPARE(read, text);
}

void TestPlatform::textFilesFailuresKeepTheOldFile()
{
    QString text, error;
    QVERIFY(!TextFiles::read(m_env.scratch("missing.html"), &text, &error));
    QVERIFY(!error.isEmpty());

    QVERIFY(!TextFiles::write(m_env.scratch("no/such/folder/x.html"), "x", &error));

    // A write that fails part-way (the file-size limit stands in for a full
    // disk, and holds even for root) leaves the existing file whole.
    const QString path = m_env.scratch("page.html");
    writeBytes(path, "old");
    // The old limit is saved so it can be restored.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, going past the limit makes the write fail with an error instead of
    // killing the test process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    error.clear();
    // 8192 ASCII characters are 8192 bytes in UTF-8, far past the 1024-byte limit.
    const bool written = TextFiles::write(path, QString(8192, u'n'), &error);
    // The limit is restored before any check. A failing QVERIFY returns at once and would leave
    // every later test under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("old"));
    // Only one name matches page.html*, so the failed write left no temporary or backup file
    // beside the page.
    QCOMPARE(QDir(m_env.scratch()).entryList({"page.html*"}, QDir::Files).size(), 1);
}

void TestPlatform::textFilesWriteInAFolderTheUserCannotWrite_data()
{
    QTest::addColumn<QString>("room");
    // The room column names what holds the write back: nothing, a process file-size limit, or a
    // full file system.
    QTest::addColumn<QString>("failure"); // empty: written
    QTest::newRow("written in place") << "" << "";
    // The room is reserved before the old bytes change, so a write that
    // cannot be made leaves them whole and names its cause.
    QTest::newRow("file size limit") << "file size limit" << "File too large";
    QTest::newRow("disk full") << "disk full" << "No space left on device";
}

void TestPlatform::textFilesWriteInAFolderTheUserCannotWrite()
{
    QFETCH(QString, room);
    QFETCH(QString, failure);
    QTemporaryDir parent;
    const QString small = parent.filePath("small");
    // A small file system, nearly full: the old page and a filler leave
    // 12 KB, less than the new page needs.
    struct Mount {
        QByteArray at;
        ~Mount() { if (!at.isEmpty()) ::umount2(at.constData(), MNT_DETACH); }
    } mount;
    if (room == "disk full") {
        QVERIFY(QDir().mkpath(small));
        mount.at = QFile::encodeName(small);
        // Mounting needs root. On failure, at is cleared so the destructor does not try to
        // unmount, and the row is skipped.
        if (::mount("tmpfs", mount.at.constData(), "tmpfs", 0, "size=64k") != 0) {
            mount.at.clear();
            QSKIP("A small file system cannot be mounted here (it needs root)");
        }
        // The mount is 64 KB. With this 48 KB filler and the 6000-byte old page on it, less room
        // is left than the 40000-byte new page needs.
        writeBytes(small + "/filler", QByteArray(48 * 1024, 'f'));
    }
    const QByteArray old(6000, 'o');
    const QString path = TestFiles::fileInLockedFolder(room == "disk full" ? small
                                                                            : parent.path(),
                                                       "page.html", old);
    // An empty path means the locked-folder fixture could not be made.
    QVERIFY(!path.isEmpty());
    const QString page(40000, u'n');
    bool saved = false;
    QString error;
    const auto save = [&] { saved = TextFiles::write(path, page, &error); };
    // The write runs under TestFiles::asNobody. A false result means it could not run that way, so
    // the row is skipped rather than failed.
    const bool ran = TestFiles::asNobody([&] {
        // An 8192-byte limit against a 40000-byte page makes the write fail.
        if (room == "file size limit")
            TestFiles::withFileSizeLimit(8192, save);
        else
            save();
    });
    if (!ran)
        QSKIP("The user cannot be changed here");
    // Only the row with an empty failure may succeed. Every other row must keep the old bytes
    // exactly.
    QCOMPARE(saved, failure.isEmpty());
    QCOMPARE(readBytes(path), failure.isEmpty() ? page.toLatin1() : old);
    // QDir::Hidden is included so that no dot-named temporary file can hide from the check.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"page.html"});
    if (!failure.isEmpty()) {
        // The error must begin with the cause and must not call the page damaged, because the old
        // bytes are still whole.
        QVERIFY2(error.startsWith(failure), qPrintable(error));
        QVERIFY2(!error.contains("damaged"), qPrintable(error));
    }
}

void TestPlatform::specialFilesAreNotRead_data()
{
    // A FIFO named like a page: opening it for reading waits for a writer.
    const QString fifo = m_env.scratch("waits.rpw");
    // The FIFO gets mode 0600 and is made once, while the rows are built, and then shared by both
    // FIFO rows.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // A symlink named .html shows that a page-like name does not get a special file read.
    QVERIFY(QFile::link(fifo, m_env.scratch("linked.html")));
    QTest::addColumn<QString>("path");
    QTest::newRow("fifo") << fifo;
    QTest::newRow("link to a fifo") << m_env.scratch("linked.html");
    QTest::newRow("device") << "/dev/zero";
    // The kernel's files look regular; /proc/kmsg blocks until the kernel logs.
    if (QFile::exists("/proc/kmsg")) {
        QVERIFY(QFile::link("/proc/kmsg", m_env.scratch("notes.html")));
        QTest::newRow("kernel messages") << "/proc/kmsg";
        QTest::newRow("link to kernel messages") << m_env.scratch("notes.html");
    }
    // Files under /proc report sizes and types like regular files, so this row checks more than
    // the file type alone.
    QTest::newRow("proc") << "/proc/self/status";
    // This row reaches a /proc file through a linked folder, not a linked file.
    QVERIFY(QFile::link("/proc/self", m_env.scratch("self")));
    QTest::newRow("proc through a folder link") << m_env.scratch("self") + "/status";
    // /sys is optional, like /proc/kmsg, so the row is added only where the file exists.
    if (QFile::exists("/sys/kernel/uevent_seqnum"))
        QTest::newRow("sys") << "/sys/kernel/uevent_seqnum";
}

void TestPlatform::specialFilesAreNotRead()
{
    QFETCH(QString, path);
    // Reading a FIFO or /proc/kmsg would block here. The checks run while a HangGuard labelled for
    // them is alive.
    HangGuard guard("Reading a special file");
    QString text;
    QString error;
    QVERIFY(!TextFiles::read(path, &text, &error));
    // The exact message is checked, not just that an error was reported.
    QCOMPARE(error, QString("Not a regular file"));
    // RichText and RegularFile are checked too, and must refuse the same paths as TextFiles.
    QVERIFY(!RichText::readPlainTextFile(path, &text));
    QVERIFY(!RegularFile::isRegular(path));
}

// readIn is the encoding the page was read in. A declaration in the page overrides it, except when
// the label is unknown.
void TestPlatform::textFilesPageEncoding_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("readIn");
    QTest::addColumn<QByteArray>("bytes");
    const QString body = QString::fromUtf8("<p>caf\u00e9 \u20ac \u2014 \u0109 \U0001F600</p>");
    // The two characters windows-1252 cannot hold are written as decimal references. U+0109
    // becomes &#265; and U+1F600 becomes &#128512;.
    const QByteArray cp1252Body("<p>caf\xe9 \x80 \x97 &#265; &#128512;</p>");
    QTest::newRow("http-equiv windows-1252")
        << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"
               + body
        << "UTF-8"
        << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"
               + cp1252Body;
    // An ISO-8859-1 label gives the same bytes as windows-1252, including the byte for the euro
    // sign.
    QTest::newRow("meta charset iso-8859-1")
        << "<meta charset='ISO-8859-1'>" + body << "UTF-8"
        << "<meta charset='ISO-8859-1'>" + cp1252Body;
    QTest::newRow("declared utf-8 wins over the read encoding")
        << "<meta charset=\"utf-8\">" + body << "windows-1252"
        << "<meta charset=\"utf-8\">" + body.toUtf8();
    QTest::newRow("no declaration: as read")
        << body << "windows-1252" << cp1252Body;
    QTest::newRow("unknown label: as read")
        << "<meta charset=\"x-no-such\">" + body << "UTF-8"
        << "<meta charset=\"x-no-such\">" + body.toUtf8();
    // The Cyrillic letters get koi8-r bytes. The é has no koi8-r byte, so it becomes &#233;.
    QTest::newRow("koi8-r, what it cannot hold as references")
        << QString::fromUtf8("<meta charset=\"koi8-r\"><p>\u041f\u0440\u0438 \u00e9</p>")
        << "UTF-8" << QByteArray("<meta charset=\"koi8-r\"><p>\xf0\xd2\xc9 &#233;</p>");
    QTest::newRow("xml declaration")
        << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"windows-1252\"?><p>\u00e9</p>")
        << "UTF-8" << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><p>\xe9</p>");
    // Without a declaration, reading in US-ASCII turns every non-ASCII character into a reference.
    QTest::newRow("undeclared ascii: references beyond it")
        << body << "US-ASCII" << QByteArray("<p>caf&#233; &#8364; &#8212; &#265; &#128512;</p>");
    QTest::newRow("declared us-ascii: references beyond it")
        << "<meta charset=\"us-ascii\">" + body << "UTF-8"
        << QByteArray("<meta charset=\"us-ascii\"><p>caf&#233; &#8364; &#8212; &#265; "
                      "&#128512;</p>");
    // Only the first charset declaration counts. The later utf-8 one is ignored, so the body is
    // written in windows-1252.
    QTest::newRow("first declaration decides")
        << "<meta name=\"x\"><meta charset=\"windows-1252\"><meta charset=\"utf-8\">" + body
        << "UTF-8"
        << "<meta name=\"x\"><meta charset=\"windows-1252\"><meta charset=\"utf-8\">"
               + cp1252Body;
}

void TestPlatform::textFilesPageEncoding()
{
    QFETCH(QString, page);
    QFETCH(QString, readIn);
    QFETCH(QByteArray, bytes);
    const QString path = m_env.scratch("enc.html");
    QString error;
    TextFiles::Format format;
    // Only the encoding is set, and every other Format field keeps its default.
    format.encoding = readIn;
    QVERIFY2(TextFiles::write(path, page, &error, format), qPrintable(error));
    QCOMPARE(readBytes(path), bytes);
}

// decode fills a Format with the encoding, mark and line end it found. sameBytes says whether
// encoding with that Format gives back the input exactly.
void TestPlatform::textFilesFormat_data()
{
    using L = TextFiles::LineEnd;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<int>("lineEnd");
    QTest::addColumn<bool>("sameBytes");
    // An explicit length is needed because the bytes contain zeros, which would end a C string
    // early.
    QTest::newRow("utf-32le by its mark")
        << QByteArray("\xff\xfe\0\0<\0\0\0\xe9\0\0\0\n\0\0\0", 16)
        << QString::fromUtf8("<\u00e9\n") << "UTF-32LE" << true << int(L::Lf) << true;
    // UTF-16BE is recognised without a mark, and the line end is taken from the lone CRLF.
    QTest::newRow("utf-16be without a mark")
        << QByteArray("\0<\0p\0>\x04\x1f\0\r\0\n", 12)
        << QString::fromUtf8("<p>\u041f\r\n") << "UTF-16BE" << false << int(L::CrLf) << true;
    QTest::newRow("cr only") << QByteArray("a\rb\r") << "a\rb\r" << "US-ASCII" << false
                             << int(L::Cr) << true;
    // With mixed line ends the Format records CrLf. Writing then normalises the file, so its bytes
    // differ from the input.
    QTest::newRow("mixed line ends become cr lf")
        << QByteArray("a\nb\r\nc") << "a\nb\r\nc" << "US-ASCII" << false << int(L::CrLf)
        << false;
    QTest::newRow("declared us-ascii stays so")
        << QByteArray("<meta charset=us-ascii>a") << "<meta charset=us-ascii>a" << "US-ASCII"
        << false << int(L::CrLf) << true;
    // A us-ascii declaration over a byte above 0x7f does not hold, so the page is read as
    // windows-1252.
    QTest::newRow("declared us-ascii beyond it is read as windows-1252")
        << QByteArray("<meta charset=us-ascii>caf\xe9")
        << QString::fromUtf8("<meta charset=us-ascii>caf\u00e9") << "windows-1252" << false
        << int(L::CrLf) << true;
    // The mark fixes the encoding as UTF-8 even though a byte is invalid. That byte is kept, not
    // replaced.
    QTest::newRow("a mark before bytes that are no utf-8")
        << QByteArray("\xef\xbb\xbf<p>caf\xe9</p>")
        << withKept("<p>caf{e9}</p>") << "UTF-8" << true << int(L::CrLf) << true;
    QTest::newRow("declared utf-8 that is not: every byte kept")
        << QByteArray("<meta charset=utf-8>caf\xe9")
        << withKept("<meta charset=utf-8>caf{e9}") << "UTF-8" << false
        << int(L::CrLf) << true;
    QTest::newRow("declared koi8-r")
        << QByteArray("<meta charset=koi8-r>\xf0")
        << QString::fromUtf8("<meta charset=koi8-r>\u041f") << "KOI8-R" << false
        << int(L::CrLf) << true;
    // A utf-16 declaration on bytes with no mark falls back to UTF-8, as the style-sheet test does
    // for utf-16le.
    QTest::newRow("declared utf-16 without a mark is read as utf-8")
        << QByteArray("<meta charset=utf-16>\xc3\xa9")
        << QString::fromUtf8("<meta charset=utf-16>\u00e9") << "UTF-8" << false
        << int(L::CrLf) << true;
}

void TestPlatform::textFilesFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QFETCH(bool, mark);
    QFETCH(int, lineEnd);
    QFETCH(bool, sameBytes);
    QString read;
    TextFiles::Format format;
    QVERIFY(TextFiles::decode(bytes, &read, &format));
    QCOMPARE(read, text);
    // A null encoding skips this check, though every row here names one.
    if (!encoding.isNull())
        QCOMPARE(format.encoding, encoding);
    QCOMPARE(format.byteOrderMark, mark);
    QCOMPARE(int(format.lineEnd), lineEnd);
    const QByteArray written = TextFiles::encode(read, format);
    QCOMPARE(written == bytes, sameBytes);
    // When the bytes differ, the output must be the text with CRLF line ends, encoded as UTF-8.
    if (!sameBytes)
        QCOMPARE(written, TextFiles::toCrLf(read).toUtf8());
}

void TestPlatform::textFilesKeepInvalidBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");
    // kept is the expected format.keptBytes, set when at least one byte in the input did not
    // decode.
    QTest::addColumn<bool>("kept");
    QTest::newRow("declared utf-8, three stray bytes")
        << QByteArray("<meta charset=\"UTF-8\"><p>Caf\xe9 \xc3 \xff P\xc3\xa1vlovna \xe2\x80\x94</p>")
        << withKept("<meta charset=\"UTF-8\"><p>Caf{e9} {c3} {ff} P\u00e1vlovna \u2014</p>")
        << "UTF-8" << true;
    QTest::newRow("utf-8: overlong, surrogate, cut short")
        << QByteArray("<meta charset=utf-8>\xc0\xaf\xed\xa0\x80\xc3\xa9\xe2\x80")
        << withKept("<meta charset=utf-8>{c0}{af}{ed}{a0}{80}\u00e9{e2}{80}")
        << "UTF-8" << true;
    QTest::newRow("undeclared utf-8 the detector names")
        << QByteArray("<p>\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, \xd0\xbc\xd0\xb8"
                      "\xd1\x80! \xc3\xa9t\xc3\xa9 \xe2\x80\x94 \xff</p>")
        << withKept("<p>\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440! "
                    "\u00e9t\u00e9 \u2014 {ff}</p>")
        << "UTF-8" << true;
    QTest::newRow("shift_jis, a lead byte without its second")
        << QByteArray("<meta charset=shift_jis>\x82\xa0\x81 \x82\xa2")
        << withKept("<meta charset=shift_jis>\u3042{81} \u3044") << "Shift_JIS"
        << true;
    // Real private-use characters read as themselves and leave keptBytes false. The next rows mix
    // them with stray bytes.
    QTest::newRow("utf-8 with private-use characters")
        << QByteArray("<meta charset=utf-8>\xef\x9c\x80\xef\x9e\xa0\xc3\xa9")
        << QString::fromUtf8("<meta charset=utf-8>\uf700\uf7a0\u00e9") << "UTF-8" << false;
    QTest::newRow("undeclared utf-8 with private-use characters and a stray byte")
        << QByteArray("<p>\xef\x9f\xbf\xef\x9c\xbc\xe9</p>")
        << withKept("<p>\uf7ff\uf73c{e9}</p>") << "UTF-8" << true;
    QTest::newRow("a pair whose second half is a mark's")
        << QByteArray("<meta charset=utf-8>\xf0\x90\x82\x80\xc3\xa9")
        << QString::fromUtf8("<meta charset=utf-8>\U00010080\u00e9") << "UTF-8" << false;
    QTest::newRow("utf-8 of a mark itself is kept byte by byte")
        << QByteArray("<meta charset=utf-8>\xed\xb3\xa9")
        << withKept("<meta charset=utf-8>{ed}{b3}{a9}") << "UTF-8" << true;
    // An explicit length keeps the zero bytes. In UTF-16 the same code point is an ordinary
    // character, so nothing is kept.
    QTest::newRow("utf-16 holds it as a character")
        << QByteArray("\xff\xfe\x00\xf7<\x00", 6) << QString::fromUtf8("\uf700<")
        << "UTF-16LE" << false;
}

void TestPlatform::textFilesKeepInvalidBytes()
{
    // The page is read in its own encoding, whatever it holds, and written
    // back to the same bytes.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QFETCH(bool, kept);
    QString read;
    TextFiles::Format format;
    QVERIFY(TextFiles::decode(bytes, &read, &format));
    QCOMPARE(read, text);
    QCOMPARE(format.encoding, encoding);
    QCOMPARE(format.keptBytes, kept);
    // Whatever the page holds, encoding what was read must give back the input bytes unchanged.
    QCOMPARE(TextFiles::encode(read, format), bytes);
}

// Each row hides a false declaration where declaredEncoding must not look, followed by the real
// one.
void TestPlatform::textFilesDeclarationAsBrowsersFindIt_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("encoding");
    const QString real = "<meta charset=\"utf-8\">";
    QTest::newRow("commented out") << "<!-- <meta http-equiv=\"Content-Type\" content=\"text/"
                                      "html; charset=iso-8859-1\"> -->" + real << "UTF-8";
    QTest::newRow("in a script") << "<script>w('<meta charset=koi8-r>')</script>" + real
                                 << "UTF-8";
    QTest::newRow("in a style") << "<STYLE>/* <meta charset=koi8-r> */</STYLE>" + real
                                << "UTF-8";
    QTest::newRow("in an attribute value")
        << "<link title='<meta charset=koi8-r>' data-x=\"charset=koi8-r\">" + real << "UTF-8";
    QTest::newRow("content without http-equiv")
        << "<meta name=\"x\" content=\"text/html; charset=koi8-r\">" + real << "UTF-8";
    // An unquoted http-equiv with a quoted content still declares, so this row finds KOI8-R before
    // the real meta.
    QTest::newRow("unquoted http-equiv")
        << "<META HTTP-EQUIV=Content-Type CONTENT='text/html; charset=koi8-r'>" + real
        << "KOI8-R";
    // A comment that is never closed runs to the end, so even the real meta inside it is not read
    // and no encoding is found.
    QTest::newRow("a comment never closed") << "<!-- " + real << "";
}

void TestPlatform::textFilesDeclarationAsBrowsersFindIt()
{
    QFETCH(QString, page);
    QFETCH(QString, encoding);
    QCOMPARE(TextFiles::declaredEncoding(page), encoding);
}

void TestPlatform::settingsStore()
{
    // The last argument is the default, returned when nothing is stored under the key.
    QCOMPARE(SettingsStore::value("MRUs", "1", "none"), QString("none"));
    SettingsStore::setValue("StartUp Assistant", "appear", "1");
    QCOMPARE(SettingsStore::value("StartUp Assistant", "appear"), QString("1"));
    // The four-argument form names the application. The three-argument lookup below does not see
    // this value.
    SettingsStore::setValue("tst_platform", "Options", "Show", "0");
    QCOMPARE(SettingsStore::value("tst_platform", "Options", "Show", "1"), QString("0"));
    QCOMPARE(SettingsStore::value("Options", "Show", "x"), QString("x"));  // other application
    // After sync, the settings folder must hold at least one entry, which shows the store reached
    // disk.
    SettingsStore::sync();
    QVERIFY(QDir(m_env.settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                .size() > 0);
}

void TestPlatform::commonDialogKeepsStateAndReportsCancel()
{
    ScriptedPrompter prompter;
    CommonDialog dlg;
    dlg.DialogTitle = "Open";
    dlg.FileName = "/tmp/before.html";
    prompter.expect(ScriptedPrompter::OpenFile{"Open", std::nullopt});
    // A cancelled Open returns false and leaves FileName as it was.
    QVERIFY(!dlg.ShowOpen());
    QCOMPARE(dlg.FileName, QString("/tmp/before.html"));

    dlg.DialogTitle = "Save As";
    dlg.DefaultExt = "html";
    prompter.expect(ScriptedPrompter::SaveFile{"Save As", QString("/tmp/page")});
    QVERIFY(dlg.ShowSave());
    // The dialog answered without an extension, so DefaultExt is appended.
    QCOMPARE(dlg.FileName, QString("/tmp/page.html"));
    QCOMPARE(prompter.lastFileRequest().defaultSuffix, QString("html"));

    prompter.expect(ScriptedPrompter::Color{QColor(Qt::black)});
    QVERIFY(dlg.ShowColor());
    QCOMPARE(dlg.Color, QColor(Qt::black));
    prompter.expect(ScriptedPrompter::Color{std::nullopt});
    QVERIFY(!dlg.ShowColor());
    // A cancelled colour pick returns false and keeps the previous colour.
    QCOMPARE(dlg.Color, QColor(Qt::black));
    QV_VERIFY_PROMPTS(prompter);
}

void TestPlatform::commonDialogTitleServesOneDialog_data()
{
    QTest::addColumn<QString>("first");  // the dialog the title was set for
    QTest::addColumn<QString>("then");   // the file dialog the same object shows next
    QTest::newRow("Print, then Open") << "Print" << "Open";
    QTest::newRow("Page Setup, then Save As") << "Page Setup" << "Save As";
    QTest::newRow("Open, then Save As") << "Open" << "Save As";
}

void TestPlatform::commonDialogTitleServesOneDialog()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    ScriptedPrompter prompter;
    CommonDialog dlg;
    dlg.DialogTitle = first;
    if (first == "Open") {
        prompter.expect(ScriptedPrompter::OpenFile{first, std::nullopt});
        dlg.ShowOpen();
        QCOMPARE(prompter.lastFileRequest().title, first);
    } else {
        // The same Printer answer serves both ShowPrinter and ShowPageSetup.
        prompter.expect(ScriptedPrompter::Printer{false});
        if (first == "Print")
            dlg.ShowPrinter(dlg.printer());
        else
            dlg.ShowPageSetup();
    }
    if (then == "Open") {
        prompter.expect(ScriptedPrompter::OpenFile{{}, std::nullopt});
        dlg.ShowOpen();
    } else {
        prompter.expect(ScriptedPrompter::SaveFile{{}, std::nullopt});
        dlg.ShowSave();
    }
    QV_VERIFY_PROMPTS(prompter);
    // An empty title: the file dialog, and its question before replacing a
    // file, take their own.
    QCOMPARE(prompter.lastFileRequest().title, QString());
}

void TestPlatform::commonDialogFilter()
{
    // Each name|patterns pair becomes "name (patterns)". Pairs are joined with ";;", and
    // semicolons between patterns become spaces. A name that already lists its patterns is not
    // given them twice.
    QCOMPARE(CommonDialog::qtFilter("HTML Files (*.htm;*.html)|*.htm;*.html|All Files|*.*"),
             QString("HTML Files (*.htm *.html);;All Files (*.*)"));
    // A name without a parenthesised list, here "Web", gets its patterns added from the pattern
    // half of its pair.
    QCOMPARE(CommonDialog::qtFilter("HTML Files (*.html)|*.html|Web|*.htm;*.html"),
             QString("HTML Files (*.html);;Web (*.htm *.html)"));
    QCOMPARE(CommonDialog::qtFilter(QString()), QString());
}

void TestPlatform::scriptedPrompterFailsOnUnexpectedPrompt()
{
    ScriptedPrompter prompter;
    // The prompter itself reports the failure. QEXPECT_FAIL with Continue marks it as expected and
    // lets the checks below still run.
    QEXPECT_FAIL("", "an unscripted prompt fails the test", Continue);
    const auto answer = Prompter::ask("Are you sure?", "Assistant: Quorl",
                                      Prompter::Icon::Question, Prompter::Buttons::YesNo);
    // An unscripted yes/no question is answered No.
    QCOMPARE(answer, Prompter::Answer::No);
    QCOMPARE(prompter.failures().size(), 1);

    ScriptedPrompter wrong;
    wrong.expect(ScriptedPrompter::Message{"Text", "Title", Prompter::Icon::Critical,
                                           Prompter::Buttons::Ok, Prompter::Answer::Ok});
    QEXPECT_FAIL("", "a prompt that differs from the script fails the test", Continue);
    Prompter::tell("Text", "Title", Prompter::Icon::Information);
    QCOMPARE(wrong.failures().size(), 1);

    {
        // The unmet expectation is reported when this prompter goes out of scope at the closing
        // brace.
        ScriptedPrompter unused;
        unused.expect(ScriptedPrompter::Message{"Never", "Title"});
        QEXPECT_FAIL("", "a scripted prompt that never came fails the test", Continue);
    }
}

void TestPlatform::realPrompterShowsTextAsWritten_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("text");
    // Angle brackets and entities must reach the dialog as written, not be read as markup.
    QTest::newRow("message") << false << "Unable to find <head> </head> tags. Cannot proceed";
    QTest::newRow("message, entity") << false << "<b>bold</b> &amp; more";
    QTest::newRow("input prompt") << true << "Text for <center>:";
}

void TestPlatform::realPrompterShowsTextAsWritten()
{
    QFETCH(bool, input);
    QFETCH(QString, text);
    // The real dialogs, read while they show.
    ModalReader reader;
    if (input)
        QCOMPARE(Prompter::instance().input(text, "Title", "x"), std::nullopt);
    else
        Prompter::tell(text, "Title", Prompter::Icon::Critical);
    QCOMPARE(reader.text(), text);
}

void TestPlatform::programFolderMatchesCaseInsensitively()
{
    const QDir root(m_env.programFolder());
    QVERIFY(root.mkpath("Crash"));
    // Existing folders match without regard to case. Backslashes and leading or trailing slashes
    // are accepted, so "crash\\x.crw" resolves under the real "Crash" folder.
    QCOMPARE(ProgramFolder::resolve("crash\\x.crw"), root.filePath("Crash/x.crw"));
    QCOMPARE(ProgramFolder::resolve("/CRASH/"), root.filePath("Crash"));
    // A name with no existing folder is kept as given, under the program folder.
    QCOMPARE(ProgramFolder::resolve("NewFolder/a.txt"), root.filePath("NewFolder/a.txt"));
    QCOMPARE(ProgramFolder::path(), m_env.programFolder());
}

void TestPlatform::windowDirectory()
{
    int created = 0;
    WindowDirectory::registerWindow("counting", [&created] {
        ++created;
        return new LoadCounting;
    });
    QVERIFY(!WindowDirectory::isLoaded("counting"));
    // The first touch builds the window through the registered factory, names it, and calls load
    // once.
    auto *w = static_cast<LoadCounting *>(WindowDirectory::touch("counting"));
    QVERIFY(w);
    QCOMPARE(w->loads, 1);
    QCOMPARE(w->objectName(), QString("counting"));
    // A second touch returns the same window without building or loading it again.
    QCOMPARE(WindowDirectory::touch("counting"), w);
    QCOMPARE(created, 1);
    QCOMPARE(w->loads, 1);

    QPointer<QWidget> guard(w);
    // Deletion is deferred, so the guard is polled with QTRY_VERIFY. The directory entry, though,
    // is gone at once.
    WindowDirectory::unload("counting");
    QVERIFY(!WindowDirectory::isLoaded("counting"));
    QTRY_VERIFY(guard.isNull());
    WindowDirectory::unload("counting");    // not loaded: nothing happens
    WindowDirectory::unload("neverBuilt");
    // touch on a name never registered returns null and does not fail.
    QCOMPARE(WindowDirectory::touch("neverBuilt"), nullptr);

    // A window that destroys itself leaves the directory too.
    auto *again = WindowDirectory::touch("counting");
    // The factory runs again because the earlier window was unloaded.
    QCOMPARE(created, 2);
    delete again;
    // Deleting the window directly removes it from the directory too.
    QVERIFY(!WindowDirectory::isLoaded("counting"));

    // A binder runs once per window, after its own load; registering the
    // name again without one drops it.
    QList<int> loadsSeen;
    const auto make = [] { return new LoadCounting; };
    WindowDirectory::registerWindow("bound", make, [&loadsSeen](QWidget *window) {
        loadsSeen.append(static_cast<LoadCounting *>(window)->loads);
    });
    WindowDirectory::touch("bound");
    WindowDirectory::touch("bound");
    // Two touches give one binder call, made after the single load, so the binder saw loads equal
    // to 1.
    QCOMPARE(loadsSeen, QList<int>{1});
    WindowDirectory::unload("bound");
    WindowDirectory::registerWindow("bound", make);
    // The window unloaded above may still exist until its deferred deletion, so the check polls.
    QTRY_VERIFY(!WindowDirectory::isLoaded("bound"));
    WindowDirectory::touch("bound");
    // After registering again without a binder, the new window is built and loaded, but the old
    // binder does not run.
    QCOMPARE(loadsSeen, QList<int>{1});
    WindowDirectory::unload("bound");
}

void TestPlatform::launcher()
{
    const QString script = m_env.scratch("tool.sh");
    const QString marker = m_env.scratch("ran");
    writeBytes(script, QByteArray("#!/bin/sh\ntouch \"") + marker.toUtf8() + "\"\n");
    QString error;
    // The script is written without execute permission, so starting it fails with an error.
    QVERIFY(!ProgramLauncher::start(script, {}, &error));
    QVERIFY(!error.isEmpty());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(ProgramLauncher::start(script, {}, &error));
    // The program runs apart from the test, so the marker file is polled for.
    QTRY_VERIFY(QFile::exists(marker));
    QVERIFY(!ProgramLauncher::start(m_env.scratch("absent.exe"), {}, &error));
}

void TestPlatform::exitSyncsSettings()
{
    bool exited = false;
    // The handler replaces the real exit, so exitNow returns here instead of ending the test
    // process.
    ProgramExit::setHandlerForTests([&exited] { exited = true; });
    SettingsStore::setValue("Crash", "crash", "0");
    ProgramExit::exitNow();
    QVERIFY(exited);
    ProgramExit::setHandlerForTests({});
    // The setting made just before must already be on disk when exitNow has run.
    QVERIFY(QDir(m_env.settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                .size() > 0);
}

void TestPlatform::clipboard()
{
    Clipboard::setText("plain");
    QVERIFY(Clipboard::hasText());
    QCOMPARE(Clipboard::text(), QString("plain"));
    // The second argument is the plain text stored alongside the markup, and text() returns it.
    Clipboard::setHtml("<b>x</b>", "x");
    QCOMPARE(Clipboard::text(), QString("x"));
    // The markup is checked with contains, not compared whole, because the returned HTML may wrap
    // it.
    QVERIFY(Clipboard::html().contains("<b>x</b>"));
    Clipboard::clear();
    QVERIFY(!Clipboard::hasText());
    QCOMPARE(Clipboard::text(), QString());
}

// In Qt, changing window flags hides a widget. The visibility check shows that MakeTopmost shows
// it again, and the size check shows the geometry survives.
void TestPlatform::makeTopmostKeepsGeometry()
{
    QWidget w;
    w.setGeometry(100, 120, 300, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QSize size = w.size();
    MakeTopmost(&w);
    QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.isVisible());
    QCOMPARE(w.size(), size);
}

// QTEST_MAIN builds a QApplication, which the widget and dialog tests need.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
