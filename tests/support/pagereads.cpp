#include "support/pagereads.h"

#include "platform/htmleditview.h"
#include "support/files.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QUrl>

namespace PageReads {

namespace {

const QByteArray kSecret = QByteArrayLiteral("secret4711");

// What the rows share: report() keeps the first answer only, canvasOf() reads
// pixels back as a browser lets a page read them.
const QString kHead = QStringLiteral(
    "<script>function report(t) { const d = document.documentElement.dataset;"
    " if (!('got' in d)) d.got = t; }"
    "function canvasOf(el) { const c = document.createElement('canvas');"
    " c.width = 4; c.height = 4; const g = c.getContext('2d'); g.drawImage(el, 0, 0);"
    " try { return String(g.getImageData(0, 0, 1, 1).data) + c.toDataURL(); }"
    " catch (e) { return 'tainted'; } }</script>");

struct Way {
    const char *name;
    const char *file;      // the file read: data.<file>
    const char *embed;     // how the page embeds it; %1 is its address
    const char *probe;     // the reading script; %1 is the address
    const char *expected;  // what a browser gives a local page
};

// The element a probe makes reports what it read from it, or that it was
// refused (an exception, a failed load) or shown tainted.
const Way kWays[] = {
    {"XMLHttpRequest", "txt", "<iframe src=\"%1\"></iframe>",
     "<script>try { const x = new XMLHttpRequest(); x.open('GET', '%1', false); x.send();"
     " report(x.responseText); } catch (e) { report('refused'); }</script>",
     "refused"},
    {"fetch", "txt", "<iframe src=\"%1\"></iframe>",
     "<script>fetch('%1').then(r => r.text()).then(report, () => report('refused'));"
     "</script>",
     "refused"},
    {"JSON module", "json", "<iframe src=\"%1\"></iframe>",
     "<script>import('%1', {assert: {type: 'json'}}).then("
     "m => report(JSON.stringify(m.default)), () => report('refused'));</script>",
     "refused"},
    {"CSS module", "css", "<link rel=\"stylesheet\" href=\"%1\">",
     "<script>import('%1', {assert: {type: 'css'}}).then("
     "m => report([...m.default.cssRules].map(r => r.cssText).join()),"
     " () => report('refused'));</script>",
     "refused"},
    {"dynamic module import", "js", "<script src=\"%1\"></script>",
     "<script>import('%1').then(m => report(m.v), () => report('refused'));</script>",
     "refused"},
    {"static module import", "js", "<script src=\"%1\"></script>",
     "<script type=\"module\" onerror=\"report('refused')\">import {v} from '%1';"
     " report(v);</script>",
     "refused"},
    // The file as a classic script fails with a message that names its text.
    {"script error", "txt", "<script src=\"%1\"></script>",
     "<script>onerror = (m, s, l, c) => report(m + ' ' + l + ':' + c);"
     " document.body.append(Object.assign(document.createElement('script'),"
     " {src: '%1'}));</script>",
     "Script error. 0:0"},
    {"canvas of an image", "png", "<img src=\"%1\">",
     "<script>const i = new Image(); i.onload = () => report(canvasOf(i));"
     " i.onerror = () => report('not shown'); i.src = '%1';</script>",
     "tainted"},
    {"canvas of an SVG", "svg", "<img src=\"%1\">",
     "<script>const i = new Image(); i.onload = () => report(canvasOf(i));"
     " i.onerror = () => report('not shown'); i.src = '%1';</script>",
     "tainted"},
    {"video frame", "webm", "<video src=\"%1\" muted></video>",
     "<script>const v = document.createElement('video'); v.muted = true;"
     " v.oncanplaythrough = () => v.play(); v.ontimeupdate = () => {"
     " if (v.currentTime > 0.3) { v.pause(); report(canvasOf(v)); } };"
     " v.onerror = () => report('not shown'); v.src = '%1';</script>",
     "tainted"},
    {"cssRules of a sheet", "css", "<link rel=\"stylesheet\" href=\"%1\">",
     "<script>const l = document.createElement('link'); l.rel = 'stylesheet';"
     " l.onload = () => { try { report([...l.sheet.cssRules].map(r => r.cssText).join()); }"
     " catch (e) { report('refused'); } }; l.onerror = () => report('not shown');"
     " l.href = '%1'; document.head.append(l);</script>",
     "refused"},
    {"frame contents", "txt", "<iframe src=\"%1\"></iframe>",
     "<script>const f = document.createElement('iframe'); f.onload = () => {"
     " try { report(f.contentDocument.body.textContent); } catch (e) { report('refused'); } };"
     " f.src = '%1'; document.body.append(f);</script>",
     "refused"},
    {"object contents", "txt", "<object data=\"%1\" type=\"text/plain\"></object>",
     "<script>const o = document.createElement('object'); o.type = 'text/plain';"
     " o.onload = () => { try { report(o.contentDocument.body.textContent); }"
     " catch (e) { report('refused'); } }; o.onerror = () => report('not shown');"
     " o.data = '%1'; document.body.append(o);</script>",
     "refused"},
    {"embed contents", "svg", "<embed src=\"%1\" type=\"image/svg+xml\">",
     "<script>const e = document.createElement('embed'); e.type = 'image/svg+xml';"
     " e.onload = () => { try { report(e.getSVGDocument().documentElement.textContent); }"
     " catch (x) { report('refused'); } }; e.src = '%1'; document.body.append(e);</script>",
     "refused"},
};

bool writeOne(const QString &folder)
{
    const QDir dir(folder);
    const QString text = QString::fromLatin1(kSecret);
    QFile::remove(dir.filePath("data.webm"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return TestFiles::write(dir.filePath("data.txt"), kSecret)
           && TestFiles::write(dir.filePath("data.json"), "{\"key\": \"" + kSecret + "\"}")
           && TestFiles::write(dir.filePath("data.css"), "." + kSecret + " { color: red }")
           && TestFiles::write(dir.filePath("data.js"), "export const v = '" + kSecret + "';")
           && image.save(dir.filePath("data.png"))
           && TestFiles::write(dir.filePath("data.svg"),
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\""
                               " height=\"4\"><rect width=\"4\" height=\"4\" fill=\"red\"/>"
                               "<text>" + kSecret + "</text></svg>")
           && QFile::copy(TestEnv::fixture("red.webm"), dir.filePath("data.webm"));
}

} // namespace

bool writeFiles(const QString &pageFolder, const QString &privateFolder)
{
    return QDir().mkpath(pageFolder) && QDir().mkpath(privateFolder) && writeOne(pageFolder)
           && writeOne(privateFolder);
}

void addRows(const QString &privateFolder)
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    for (const Way &way : kWays) {
        const QString name = QStringLiteral("./data.") + QLatin1String(way.file);
        const QString probe = QString::fromLatin1(way.probe);
        const QString embedded = QString::fromLatin1(way.embed).arg(name) + probe.arg(name);
        // The user's file, by its path and by its file: URL.
        const QString path = QDir(privateFolder).filePath(name.mid(2));
        const QString byPath = probe.arg(path);
        const QString byUrl = probe.arg(QUrl::fromLocalFile(path).toString());
        for (const auto &[kind, body] : {std::pair{"embedded", embedded}, {"not embedded", byPath},
                                         {"not embedded, by file URL", byUrl}}) {
            QTest::addRow("%s: %s", way.name, kind)
                << "<html><head>" + kHead + "</head><body><p>page</p>" + body + "</body></html>"
                << QString::fromLatin1(way.expected);
        }
    }
}

QString report(HtmlEditView *view)
{
    const QString probe = QStringLiteral("document.documentElement.dataset.got");
    const auto got = [view, &probe] {
        const QVariant v = view->evaluate(probe).value_or(QVariant());
        return v.typeId() == QMetaType::QString;
    };
    if (!TestEngine::waitUntil(got))
        return QStringLiteral("<no report>");
    return view->evaluate(probe).value_or(QVariant()).toString();
}

QString secret()
{
    return QString::fromLatin1(kSecret);
}

} // namespace PageReads
