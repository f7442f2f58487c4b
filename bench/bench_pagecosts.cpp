// What a page that floods the engine with requests for missing files costs
// the program's own process (resident memory, open files), shown as a
// preview shows it, beside a bare QWebEngineView with its own profile that
// shows the same page from a file. Each runs in a process of its own, one
// after the other, so neither inherits what the other took. The argument is
// the seconds each view is watched (60 unless given).

#include "platform/htmleditview.h"
#include "support/processcosts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>

namespace {

// Asks, in a loop, for 3 000 distinct missing images at a time, each by a
// long path; shows how many it asked for.
const char kFloodPage[] = R"(<!DOCTYPE html><html><body><p id="n">0</p><script>
let asked = 0;
function burst() {
    for (let k = 0; k < 3000; ++k, ++asked) {
        const image = new Image();
        image.src = '/nope/' + asked + '/' + 'a'.repeat(2000);
    }
    document.getElementById('n').textContent = asked;
    setTimeout(burst, 0);
}
burst();
</script></body></html>)";

// Shows the flood page in one view and prints a line each second: seconds,
// resident MB, open files, requests the page made.
int watch(const QString &which, int seconds)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("flood.html"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(kFloodPage) < 0)
        return 1;
    out.close();

    QWebEngineView *view = nullptr;
    if (which == u"program") {
        auto *edit = new HtmlEditView;
        edit->setBrowseMode(true);
        edit->setDocumentFile(file);
        edit->setDocumentHtml(QString::fromUtf8(kFloodPage));
        view = edit;
    } else {
        view = new QWebEngineView;
        view->setPage(new QWebEnginePage(new QWebEngineProfile(view), view));
        view->load(QUrl::fromLocalFile(file));
    }
    view->resize(800, 600);
    view->show();

    QString asked = QStringLiteral("0");
    QElapsedTimer clock;
    clock.start();
    int second = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        std::printf("%d %lld %lld %s\n", second, ProcessCosts::residentMb(),
                    static_cast<long long>(ProcessCosts::openFiles()), qPrintable(asked));
        std::fflush(stdout);
        if (++second > seconds) {
            delete view;
            QCoreApplication::exit(0);
            return;
        }
        view->page()->runJavaScript(QStringLiteral("document.getElementById('n').textContent"),
                                    0, [&asked](const QVariant &v) {
                                        if (v.isValid())
                                            asked = v.toString();
                                    });
    });
    tick.start(1000);
    return QCoreApplication::exec();
}

struct Sample {
    qint64 mb = 0;
    qint64 files = 0;
    QByteArray asked;
};

QList<Sample> run(const QString &self, const QString &which, int seconds)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {which, QString::number(seconds)});
    child.waitForFinished(seconds * 1000 + 120000);
    QList<Sample> samples;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 4)
            samples.append({f[1].toLongLong(), f[2].toLongLong(), f[3]});
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        std::printf("the %s view's process ended abnormally after %lld s\n", qPrintable(which),
                    static_cast<long long>(samples.size()));
    return samples;
}

} // namespace

int main(int argc, char *argv[])
{
    HtmlEditView::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 2)
        return watch(args.at(1), args.at(2).toInt());
    const int seconds = args.size() > 1 && args.at(1).toInt() > 0 ? args.at(1).toInt() : 60;
    const QString self = QCoreApplication::applicationFilePath();
    const QList<Sample> ours = run(self, QStringLiteral("program"), seconds);
    const QList<Sample> bare = run(self, QStringLiteral("bare"), seconds);
    std::printf("flood of missing images: the program's process, preview view against a bare"
                " engine view\n%4s %24s %24s\n", "s", "preview MB/files/asked",
                "bare MB/files/asked");
    qint64 peak[4] = {};
    for (qsizetype i = 0; i < std::max(ours.size(), bare.size()); ++i) {
        const Sample a = ours.value(i);
        const Sample b = bare.value(i);
        peak[0] = std::max(peak[0], a.mb);
        peak[1] = std::max(peak[1], a.files);
        peak[2] = std::max(peak[2], b.mb);
        peak[3] = std::max(peak[3], b.files);
        if (i % 5 == 0 || i + 1 == ours.size())
            std::printf("%4lld %8lld %6lld %8s %8lld %6lld %8s\n", static_cast<long long>(i),
                        a.mb, a.files, a.asked.constData(), b.mb, b.files, b.asked.constData());
    }
    std::printf("peak: preview %lld MB, %lld files; bare %lld MB, %lld files\n", peak[0],
                peak[1], peak[2], peak[3]);
    return 0;
}
