// Upload and download of a 200 MB file and a listing of a 10,000-entry folder,
// through our transfer control and through the curl command line, against one
// loopback FTP server. Ours and curl take turns, and each figure is the best
// of five runs, so a busy machine hurts neither side more than the other.
// Run: QT_QPA_PLATFORM=offscreen build/bench/ftpclient/bench_ftpclient
#include "ftpclient/ftptiming.h"
#include "ftpclient/ftpwindows.h"
#include "ftpclient/inetwindow.h"
#include "ftpclient/transfercontrol.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr qint64 fileSize = qint64(200) * 1024 * 1024;
constexpr int entries = 10000;
constexpr int rounds = 5;

// Runs the server script with "start" and the state file path and waits for it to exit. It then
// reads the file's key=value lines, splitting each at its first '=', so a value may itself hold
// '='. Lines with no '=' or with nothing before it are skipped. A missing file gives an empty
// hash, which main treats as a failed start because "port" is absent.
QHash<QString, QString> startServer(const QString &stateFile)
{
    QProcess::execute(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(QV_FTP_SERVER_SCRIPT), QStringLiteral("start"), stateFile});
    QHash<QString, QString> state;
    QFile file(stateFile);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                state.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
    }
    return state;
}

// A failed run scores 1e30 seconds, so it never wins a minimum. If every round fails, 1e30 is the
// figure reported.
double timed(const std::function<bool()> &run)
{
    QElapsedTimer clock;
    clock.start();
    return run() ? clock.nsecsElapsed() / 1e9 : 1e30;
}

// Used for the window listing, which has nothing to take turns with, so its rounds run back to
// back.
double bestOf(const std::function<bool()> &run)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i)
        best = std::min(best, timed(run));
    return best;
}

// Best times of ours and curl's, run in turns.
std::pair<double, double> compare(const std::function<bool()> &ours,
                                  const std::function<bool()> &curl)
{
    // In every round ours runs before curl; the best over rounds is kept for each side separately.
    double bestOurs = 1e30, bestCurl = 1e30;
    for (int i = 0; i < rounds; ++i) {
        bestOurs = std::min(bestOurs, timed(ours));
        bestCurl = std::min(bestCurl, timed(curl));
    }
    return {bestOurs, bestCurl};
}

// Runs one operation and blocks in a local event loop until the control signals idle. Any Error
// state seen on the way marks the whole operation failed. Response text is drained in
// 512-character chunks each time a response completes. If execute() refuses the operation, its
// error is printed and false is returned without entering the loop.
bool runOp(TransferControl &control, const FtpOperation &op, QString *response = nullptr)
{
    bool failed = false;
    QString text;
    auto c = QObject::connect(&control, &TransferControl::StateChanged, [&](int state) {
        failed = failed || state == TransferControl::Error;
        if (state == TransferControl::ResponseCompleted)
            for (QString p = control.GetChunk(512); !p.isEmpty(); p = control.GetChunk(512))
                text += p;
    });
    QEventLoop loop;
    QObject::connect(&control, &TransferControl::idle, &loop, &QEventLoop::quit);
    if (!control.execute(op)) {
        std::fprintf(stderr, "%s\n", qPrintable(control.errorString()));
        return false;
    }
    loop.exec();
    // The lambda holds references to failed and text, so it is cut off before they go out of
    // scope.
    QObject::disconnect(c);
    if (response)
        *response = text;
    if (failed)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(op.text()), qPrintable(text));
    return !failed;
}

// -s silences progress but -S still prints errors, and singlecwd makes curl change directory with
// one CWD. The wait is capped at 600000 ms, ten minutes, and only exit code 0 counts as success.
bool runCurl(const QStringList &args)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), QStringList{"-s", "-S", "--ftp-method", "singlecwd"}
                                           + args);
    curl.waitForFinished(600000);
    if (curl.exitCode() != 0)
        std::fprintf(stderr, "curl: %s\n", curl.readAllStandardError().constData());
    return curl.exitCode() == 0;
}

// Megabytes of 0 selects the listing form. The ratio is curl's time over ours, so a value above 1
// means ours was faster, e.g. ours 2 s, curl 3 s gives 1.50.
void report(const char *what, double ours, double curl, double megabytes)
{
    if (megabytes > 0)
        std::printf("%-26s ours %7.3f s (%7.1f MB/s)   curl %7.3f s (%7.1f MB/s)   "
                    "throughput ratio %.2f\n",
                    what, ours, megabytes / ours, curl, megabytes / curl, curl / ours);
    else
        std::printf("%-26s ours %7.3f s   curl %7.3f s   ratio (curl time / ours) %.2f\n", what,
                    ours, curl, curl / ours);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir work;
    const auto server = startServer(work.filePath(QStringLiteral("server.state")));
    if (!server.contains(QStringLiteral("port"))) {
        std::fprintf(stderr, "the FTP server did not start\n");
        return 1;
    }
    const QString url = QStringLiteral("ftp://127.0.0.1:") + server.value("port");
    // Joined as user:password, the form curl's --user takes.
    const QString user = server.value("user") + u':' + server.value("password");
    const QDir root(server.value("root"));

    // 200 blocks of 1 MiB, each byte computed from its index in the block; the loop ends exactly
    // at fileSize because it is a whole number of blocks.
    const QString local = work.filePath(QStringLiteral("big.bin"));
    {
        QFile file(local);
        file.open(QIODevice::WriteOnly);
        QByteArray block(1024 * 1024, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 2654435761u) >> 24);
        for (qint64 written = 0; written < fileSize; written += block.size())
            file.write(block);
    }
    // Files go straight into the server's root on disk, named page-00000 to page-09999; opening
    // for writing creates each one empty, and the temporary QFile closes it.
    root.mkdir(QStringLiteral("many"));
    for (int i = 0; i < entries; ++i)
        QFile(root.filePath(QStringLiteral("many/page-%1.html").arg(i, 5, 10, QChar('0'))))
            .open(QIODevice::WriteOnly);

    TransferControl control;
    control.URL = url;
    control.UserName = server.value("user");
    control.Password = server.value("password");
    runOp(control, {FtpOperation::Dir, {}, {}}); // signs in once, as the program does

    // fileSize / 1e6 gives about 209.7, the MB figure the throughputs are divided by.
    const double mb = fileSize / 1e6;
    const QString back = work.filePath(QStringLiteral("back.bin"));
    // The encoded slash in /%2Fcurl.bin names the file from the server's root rather than the
    // login directory. The two sides write different files, so neither overwrites the other's
    // upload.
    const auto [upOurs, upCurl] = compare(
        [&] { return runOp(control, {FtpOperation::Put, local, QStringLiteral("ours.bin")}); },
        [&] { return runCurl({"--user", user, "-T", local, url + "/%2Fcurl.bin"}); });
    // Both sides download into the same local file, each round overwriting the last.
    const auto [downOurs, downCurl] = compare(
        [&] { return runOp(control, {FtpOperation::Get, QStringLiteral("ours.bin"), back}); },
        [&] { return runCurl({"--user", user, "-o", back, url + "/%2Fcurl.bin"}); });
    // curl signs in, changes into the folder and lists it; ours changes and lists.
    QString listing;
    // CdUp runs whether or not Cd and Dir succeeded, so the next round starts in the same folder;
    // its own result is ignored.
    const auto [listOurs, listCurl] = compare(
        [&] {
            const bool ok = runOp(control, {FtpOperation::Cd, QStringLiteral("many"), {}})
                && runOp(control, {FtpOperation::Dir, {}, {}}, &listing);
            runOp(control, {FtpOperation::CdUp, {}, {}});
            return ok;
        },
        [&] {
            // -l asks for names only.
            return runCurl({"--user", user, "-l", "-o", work.filePath("list.txt"),
                            url + "/%2Fmany/"});
        });

    // The whole DIR command of the main window, list filled, waits left out.
    FtpTiming::setWaitScaleForTests(0.0);
    registerFtpWindows();
    InetWindow *window = frmInet();
    window->Inet1->URL = url;
    window->Inet1->UserName = control.UserName;
    window->Inet1->Password = control.Password;
    // The folder change happens once, outside the timed runs.
    window->ChangeDIR(QStringLiteral("many"));
    const double windowList = bestOf([&] {
        window->DIR();
        // A run counts only if the list ends up with exactly one row more than the folder's
        // entries; any other count scores 1e30.
        return window->List1->count() == entries + 1;
    });

    std::printf("\nFTP client against the curl command line, loopback, best of %d\n", rounds);
    report("upload 200 MB", upOurs, upCurl, mb);
    report("download 200 MB", downOurs, downCurl, mb);
    report("listing 10,000 entries", listOurs, listCurl, 0);
    std::printf("%-26s ours %7.3f s (%lld entries listed)\n", "window DIR into List1",
                windowList, qlonglong(window->List1->count()));
    // Counts CRLF line ends in the text of the last Dir into the many folder.
    std::printf("listing check: %lld lines\n", qlonglong(listing.count(QStringLiteral("\r\n"))));

    // Stops the server through the same state file it was started with.
    QProcess::execute(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(QV_FTP_SERVER_SCRIPT), QStringLiteral("stop"),
                       work.filePath(QStringLiteral("server.state"))});
    return 0;
}
