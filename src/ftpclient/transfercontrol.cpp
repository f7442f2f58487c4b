/*
 * Runs one FTP operation at a time through libcurl's multi interface, driven by the Qt event loop.
 * execute checks the request and opens the local files, and startRequest builds an easy handle.
 * libcurl's socket and timer callbacks install socket notifiers and a timer that call drive, and
 * readMessages hands the finished request to requestDone. The first request on a new session is a
 * Locate step that learns the login folder; after it, the Main step runs the operation against
 * absolute paths. Progress becomes numbered states, queued and emitted from a zero-interval timer
 * and followed by idle; GetChunk then reads the response in pieces.
 */
#include "ftpclient/transfercontrol.h"

#include "ftpclient/ftptiming.h"
#include "platform/regularfile.h"
#include "platform/textfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QUrl>

#include <cctype>

namespace {

// 512 * 1024 = 524288 bytes, used as libcurl's receive and upload buffer size.
constexpr long bufferSize = 512 * 1024;

// curl_global_init must run before any handle exists; the static local's initialiser runs on the
// first call only, however many controls are built.
void initialiseCurlOnce()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    Q_UNUSED(done);
}

// Splits on '/', dropping empty parts, and percent-encodes each segment's wire form; "/a//b/c/"
// yields the three segments a, b and c, joined with no leading or trailing slash.
QByteArray encodedPath(const QString &path)
{
    QByteArrayList segments;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts)
        segments << RemoteName::toWire(part).toPercentEncoding();
    return segments.join('/');
}

// A code matches only as the whole reply or followed by a space, so "150 ..." matches "150" but
// neither a "150-" continuation line nor "1500".
bool startsWithCode(const QByteArray &reply, const char *code)
{
    return reply.startsWith(code) && (reply.size() == 3 || reply.at(3) == ' ');
}

// The size a reply gives for a download: "213 N" to SIZE, or "(N bytes)" in
// the 125 or 150 reply that opens the data connection; -1 when it gives none.
qint64 announcedSize(const QByteArray &reply)
{
    bool ok = false;
    if (startsWithCode(reply, "213")) {
        const qint64 size = reply.mid(4).trimmed().toLongLong(&ok);
        return ok ? size : -1;
    }
    if (!startsWithCode(reply, "150") && !startsWithCode(reply, "125"))
        return -1;
    // Takes the last " bytes)" and the '(' before it, so "150 Opening data connection for f (1234
    // bytes)" yields 1234; a reply lacking either gives -1.
    const qsizetype end = reply.lastIndexOf(" bytes)");
    const qsizetype open = end < 0 ? -1 : reply.lastIndexOf('(', end);
    if (open < 0)
        return -1;
    const qint64 size = reply.mid(open + 1, end - open - 1).trimmed().toLongLong(&ok);
    return ok ? size : -1;
}

// The server's reply to a refused command, when the last reply was one.
bool isRefusal(const QByteArray &reply)
{
    // Three characters are required: the first is 4 or 5 and the next two are digits, so "550 No
    // such file" counts and "5xx" does not.
    return reply.size() >= 3 && (reply.at(0) == '4' || reply.at(0) == '5')
        && std::isdigit(static_cast<unsigned char>(reply.at(1)))
        && std::isdigit(static_cast<unsigned char>(reply.at(2)));
}

} // namespace

// The two notifiers watching one libcurl socket, one per direction, kept in m_watches under that
// socket.
struct TransferControl::Watch
{
    QSocketNotifier *read = nullptr;
    QSocketNotifier *write = nullptr;

    void dispose()
    {
        // The notifier may be the one whose signal is being handled right now.
        for (QSocketNotifier *notifier : {read, write}) {
            // Disabling stops further activations from reaching drive; deletion is deferred
            // because of the case above.
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
};

// The callbacks receive this as their data, which is how the static callbacks reach the control;
// every transfer on m_multi is then driven by Qt events.
TransferControl::TransferControl(QObject *parent) : QObject(parent)
{
    initialiseCurlOnce();
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &TransferControl::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &TransferControl::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);

    m_curlTimer.setSingleShot(true);
    // libcurl expects a timeout to be reported as an action on CURL_SOCKET_TIMEOUT.
    connect(&m_curlTimer, &QTimer::timeout, this, [this] { drive(CURL_SOCKET_TIMEOUT, 0); });
    m_deliverTimer.setSingleShot(true);
    // With interval 0, queued states are emitted only once control returns to the event loop,
    // never from inside a libcurl callback.
    m_deliverTimer.setInterval(0);
    connect(&m_deliverTimer, &QTimer::timeout, this, &TransferControl::deliver);
    m_stallTimer.setSingleShot(true);
    // Every callback that sees traffic restarts this timer, so when it fires, nothing arrived for
    // the whole timeout period.
    connect(&m_stallTimer, &QTimer::timeout, this, &TransferControl::stalled);
}

// The easy handle leaves the multi handle before its cleanup, and the callbacks are cleared before
// curl_multi_cleanup, which may still report sockets while it closes connections.
TransferControl::~TransferControl()
{
    m_curlTimer.stop();
    if (m_easy) {
        curl_multi_remove_handle(m_multi, m_easy);
        curl_easy_cleanup(m_easy);
    }
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, nullptr);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, nullptr);
    curl_multi_cleanup(m_multi);
    qDeleteAll(m_watches);
    curl_slist_free_all(m_quote);
}

// The index is the state number, so this table's order must match the state constants up to
// ResponseCompleted; any value outside that range gives an empty string.
QString TransferControl::stateText(int state)
{
    static const char *const texts[] = {
        "None", "Resolving host", "Host Resolved", "Connecting", "Connected", "Requesting",
        "Request Sent", "Recieving Response", "Response Recieved", "Disconnecting",
        "Disconnected", "Error", "Response Completed"};
    if (state < 0 || state > ResponseCompleted)
        return QString();
    return QString::fromLatin1(texts[state]);
}

// The text entry point: parses the operation and passes it on; when parsing fails, m_error names
// only the first word.
bool TransferControl::Execute(const QString &operation)
{
    const auto op = FtpOperation::parse(operation);
    if (!op) {
        m_error = QStringLiteral("Unknown operation: %1").arg(operation.section(u' ', 0, 0));
        return false;
    }
    return execute(*op);
}

// Ties the learned folder to the address and credentials; a change to any of the three makes the
// next execute locate the folder again.
QString TransferControl::sessionKey() const
{
    return URL + u'\n' + UserName + u'\n' + Password;
}

// Returns false only when a check fails before anything starts, leaving m_error set and no state
// queued. Once it returns true, the outcome comes through StateChanged and idle, even when the
// first request cannot be added.
bool TransferControl::execute(const FtpOperation &operation)
{
    if (m_busy) {
        m_error = QStringLiteral("Still executing last request");
        return false;
    }
    if (Protocol != 2) {
        m_error = QStringLiteral("Only the FTP protocol is supported");
        return false;
    }
    if (URL.trimmed().isEmpty()) {
        m_error = QStringLiteral("No server address is set: sign in with Connect first");
        return false;
    }
    if (serverBase().isEmpty()) {
        // Not echoed: an address may carry a password.
        m_error = QStringLiteral("The server address is not a valid FTP address");
        return false;
    }
    const QStringList names = operation.remoteNames();
    for (const QString &name : names) {
        if (FtpOperation::isUnsafeName(name)) {
            m_error = QStringLiteral("The name contains a line break or a NUL character, "
                                     "so it was not sent to the server");
            return false;
        }
    }

    m_op = operation;
    if (m_op.kind == FtpOperation::Put) {
        // A FIFO would freeze the client for good and /dev/zero never ends.
        auto file = std::make_unique<QFile>(m_op.first);
        QString why;
        if (!RegularFile::openForReading(*file, &why)) {
            m_error = QStringLiteral("Cannot read \"%1\": %2").arg(m_op.first, why);
            return false;
        }
        m_upload = std::move(file);
    } else if (m_op.kind == FtpOperation::Get) {
        // The target is replaced only when the whole file has arrived.
        auto file = std::make_unique<TextFiles::Replacement>(m_op.second);
        if (!file->open()) {
            m_error = QStringLiteral("Cannot write \"%1\": %2").arg(m_op.second,
                                                                   file->errorString());
            return false;
        }
        m_download = std::move(file);
    }

    // A new address, user or password drops the cached folder and the connected flag, which forces
    // a Locate step and a Connecting state.
    if (m_folderSession != sessionKey()) {
        m_folder.clear();
        m_connected = false;
    }
    // The per-operation flags start cleared; the callbacks and observe set them as the transfer
    // runs.
    m_busy = true;
    m_operationDone = false;
    m_queue.clear();
    m_response.clear();
    m_chunkPos = 0;
    m_sawReply = m_sawBody = m_announcedSent = m_announcedReceiving = false;
    m_writeFailed = false;
    m_lastReply.clear();
    m_received = 0;
    m_announced = -1;
    m_sending = false;

    // Closing a session that is not connected needs no request: Disconnecting is queued here and
    // finishOperation adds Disconnected, after which idle follows.
    if (m_op.kind == FtpOperation::Close && !m_connected) {
        enqueue(Disconnecting);
        finishOperation(false, QString());
        return true;
    }
    // A connected session skips Connecting; observe queues Connected and Requesting when the first
    // server reply arrives.
    enqueue(m_op.kind == FtpOperation::Close ? Disconnecting
            : m_connected                    ? Requesting
                                             : Connecting);
    // Locate runs only while the folder is unknown; Close never needs it, since configureMain
    // falls back to the root folder for it.
    const Step first = m_folder.isEmpty() && m_op.kind != FtpOperation::Close ? Step::Locate
                                                                              : Step::Main;
    if (!startRequest(first)) {
        finishOperation(true, m_error);
    }
    return true;
}

QUrl TransferControl::address() const
{
    QString text = URL.trimmed();
    if (!text.isEmpty() && !text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("ftp://"));
    return QUrl(text);
}

// Keeps scheme, host and port only, dropping path, user and password. A host containing ':' is
// bracketed and a missing port becomes 21. An empty result means the address is unusable.
QByteArray TransferControl::serverBase() const
{
    const QUrl url = address();
    if (!url.isValid() || url.host().isEmpty()
        || url.scheme().compare(QLatin1String("ftp"), Qt::CaseInsensitive) != 0)
        return {};
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (host.contains(':'))
        host = '[' + host + ']';
    return "ftp://" + host + ':' + QByteArray::number(url.port(21));
}

// A leading %2F makes libcurl start from the server's root rather than the login folder, so Main
// requests use the absolute paths in m_folder. The trailing '/' marks a folder, and the root gives
// ".../%2F" alone.
QByteArray TransferControl::folderUrl(const QString &folder) const
{
    const QByteArray path = encodedPath(folder);
    return serverBase() + "/%2F" + path + (path.isEmpty() ? "" : "/");
}

QByteArray TransferControl::fileUrl(const QString &path) const
{
    return serverBase() + "/%2F" + encodedPath(path);
}

// Each step gets a fresh easy handle. Its request number, stored as private data, lets
// readMessages skip completions from an older handle.
bool TransferControl::startRequest(Step step)
{
    m_step = step;
    if (m_easy) {
        curl_multi_remove_handle(m_multi, m_easy);
        curl_easy_cleanup(m_easy);
    }
    // The connection stays in the multi handle's cache for the new handle.
    m_easy = curl_easy_init();
    curl_easy_setopt(m_easy, CURLOPT_PRIVATE, reinterpret_cast<void *>(++m_request));
    // Cleared so that failureText does not report a message left over from the previous request.
    m_curlError[0] = '\0';
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_curlError);
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "ftp");
    // Credentials written into the address count when the fields are empty,
    // but they always travel as credentials, never inside the request address.
    const QUrl url = address();
    // The password is taken from the fields only when the user name field is filled, so the two
    // always come from the same source.
    const QByteArray user = (UserName.isEmpty() ? url.userName() : UserName).toUtf8();
    const QByteArray password = (UserName.isEmpty() ? url.password() : Password).toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(m_easy, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(m_easy, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &TransferControl::onReply);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &TransferControl::onBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    const long timeout = FtpTiming::timeoutSeconds();
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(m_easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // Less than 1 byte per second for the timeout period ends the transfer as a stall, alongside
    // the connect and server response limits.
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, timeout);
    // SINGLECWD changes to the full folder path with one CWD instead of one CWD per segment.
    curl_easy_setopt(m_easy, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(m_easy, CURLOPT_BUFFERSIZE, bufferSize);
    curl_easy_setopt(m_easy, CURLOPT_UPLOAD_BUFFERSIZE, bufferSize);

    QByteArray request;
    if (step == Step::Locate) {
        // Paths in an FTP address are relative to the login folder.
        const QByteArray path = encodedPath(url.path());
        request = serverBase() + '/' + path + (path.isEmpty() ? "" : "/");
        // With no body, libcurl only logs in and changes folder, which is enough for readMessages
        // to read the entry path.
        curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    } else {
        request = configureMain();
    }
    curl_easy_setopt(m_easy, CURLOPT_URL, request.constData());
    if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) {
        m_error = QStringLiteral("The transfer could not be started");
        return false;
    }
    // The stall limit in milliseconds; each callback restarts the timer with this interval.
    m_stallTimer.start(FtpTiming::timeoutSeconds() * 1000);
    return true;
}

// Sets the options for the operation and returns its URL. Dir, Cd, CdUp, Put and Get return from
// their own cases. The quoted commands and Close fall through to a request without a body on the
// current folder, or the root when none is known.
QByteArray TransferControl::configureMain()
{
    // Each Main request builds its own list. The list has to outlive the transfer, so it stays in
    // m_quote until releaseFiles frees it.
    curl_slist_free_all(m_quote);
    m_quote = nullptr;
    auto quote = [this](const QString &command) {
        m_quote = curl_slist_append(m_quote, RemoteName::toWire(command).constData());
    };
    auto resolved = [this](const QString &name) { return RemotePath::resolve(m_folder, name); };

    switch (m_op.kind) {
    case FtpOperation::Dir:
        // Names only, which libcurl asks for with NLST.
        curl_easy_setopt(m_easy, CURLOPT_DIRLISTONLY, 1L);
        return folderUrl(m_folder);
    case FtpOperation::Cd:
    case FtpOperation::CdUp:
        // The new folder waits in m_target and becomes m_folder in requestDone only if the server
        // accepted the change.
        m_target = m_op.kind == FtpOperation::Cd ? resolved(m_op.first)
                                                 : RemotePath::parent(m_folder);
        curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
        return folderUrl(m_target);
    case FtpOperation::MkDir:
        quote(QStringLiteral("MKD ") + resolved(m_op.first));
        break;
    case FtpOperation::RmDir:
        quote(QStringLiteral("RMD ") + resolved(m_op.first));
        break;
    case FtpOperation::Delete:
        quote(QStringLiteral("DELE ") + resolved(m_op.first));
        break;
    case FtpOperation::Rename:
        quote(QStringLiteral("RNFR ") + resolved(m_op.first));
        quote(QStringLiteral("RNTO ") + resolved(m_op.second));
        break;
    case FtpOperation::Put:
        curl_easy_setopt(m_easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_easy, CURLOPT_READFUNCTION, &TransferControl::onUploadRead);
        curl_easy_setopt(m_easy, CURLOPT_READDATA, this);
        // libcurl is given the size up front; onUploadRead supplies the bytes.
        curl_easy_setopt(m_easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_upload->size()));
        return fileUrl(resolved(m_op.second));
    case FtpOperation::Get:
        return fileUrl(resolved(m_op.first));
    case FtpOperation::Close:
        // Closing after this request sends QUIT.
        curl_easy_setopt(m_easy, CURLOPT_FORBID_REUSE, 1L);
        break;
    }
    curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    if (m_quote)
        curl_easy_setopt(m_easy, CURLOPT_QUOTE, m_quote);
    return folderUrl(m_folder.isEmpty() ? QStringLiteral("/") : m_folder);
}

// REMOVE drops the socket's watch. Any other request creates a watch the first time a socket is
// seen, then enables each notifier by the direction asked for, so CURL_POLL_INOUT enables both.
int TransferControl::onSocket(CURL *, curl_socket_t socket, int what, void *self, void *)
{
    auto *control = static_cast<TransferControl *>(self);
    Watch *watch = control->m_watches.value(socket);
    if (what == CURL_POLL_REMOVE) {
        if (watch) {
            control->m_watches.remove(socket);
            watch->dispose();
            delete watch;
        }
        return 0;
    }
    if (!watch) {
        watch = new Watch;
        watch->read = new QSocketNotifier(socket, QSocketNotifier::Read, control);
        watch->write = new QSocketNotifier(socket, QSocketNotifier::Write, control);
        connect(watch->read, &QSocketNotifier::activated, control,
                [control, socket] { control->drive(socket, CURL_CSELECT_IN); });
        connect(watch->write, &QSocketNotifier::activated, control,
                [control, socket] { control->drive(socket, CURL_CSELECT_OUT); });
        control->m_watches.insert(socket, watch);
    }
    watch->read->setEnabled(what & CURL_POLL_IN);
    watch->write->setEnabled(what & CURL_POLL_OUT);
    return 0;
}

// A negative timeout means libcurl wants no timer; zero fires on the next event loop pass.
int TransferControl::onTimer(CURLM *, long timeoutMs, void *self)
{
    auto *control = static_cast<TransferControl *>(self);
    if (timeoutMs < 0)
        control->m_curlTimer.stop();
    else
        control->m_curlTimer.start(int(timeoutMs));
    return 0;
}

// Counts every byte for the announced-size check, then writes it to the download's replacement
// file or, for other operations, to m_body. Returning 0 after a failed write makes libcurl abort,
// and m_writeFailed lets downloadFailure name the real cause.
size_t TransferControl::onBody(char *data, size_t size, size_t count, void *self)
{
    auto *control = static_cast<TransferControl *>(self);
    const size_t bytes = size * count;
    control->m_sawBody = true;
    control->m_received += qint64(bytes);
    control->m_stallTimer.start();
    if (control->m_download) {
        if (!control->m_download->write(data, qint64(bytes))) {
            control->m_writeFailed = true;
            return 0;
        }
    } else {
        control->m_body.append(data, qsizetype(bytes));
    }
    return bytes;
}

// Keeps the last non-empty server line for failureText and downloadFailure. During a download's
// Main step, a 125 or 150 reply marks that data has begun, and a 213, 125 or 150 reply may
// announce the size.
size_t TransferControl::onReply(char *data, size_t size, size_t count, void *self)
{
    auto *control = static_cast<TransferControl *>(self);
    const size_t bytes = size * count;
    control->m_sawReply = true;
    control->m_stallTimer.start();
    const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
    if (!line.isEmpty())
        control->m_lastReply = line;
    if (control->m_download && control->m_step == Step::Main) {
        if (startsWithCode(line, "125") || startsWithCode(line, "150"))
            control->m_sending = true;
        const qint64 size = announcedSize(line);
        if (size >= 0)
            control->m_announced = size;
    }
    return bytes;
}

// A read error aborts the upload, while 0 at end of file tells libcurl the data is complete.
size_t TransferControl::onUploadRead(char *buffer, size_t size, size_t count, void *self)
{
    auto *control = static_cast<TransferControl *>(self);
    const qint64 read = control->m_upload->read(buffer, qint64(size * count));
    control->m_stallTimer.start();
    if (read < 0)
        return CURL_READFUNC_ABORT;
    return size_t(read);
}

// Runs libcurl for one socket event or timeout, then turns what the callbacks noted into states
// and collects a finished request.
void TransferControl::drive(curl_socket_t socket, int action)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, action, &running);
    if (running > 0 && !watching()) {
        // libcurl 7.88 can read a passive-mode reply at once and then wait for
        // a data connection it has not opened yet, with no socket to watch.
        // Running every transfer once more opens it and names its socket.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        curl_multi_socket_all(m_multi, &running);
#pragma GCC diagnostic pop
    }
    // observe runs before readMessages so that progress states come before completion states in
    // the queue.
    observe();
    readMessages();
}

// True when any socket has a notifier enabled in either direction.
bool TransferControl::watching() const
{
    for (const Watch *watch : m_watches) {
        if (watch->read->isEnabled() || watch->write->isEnabled())
            return true;
    }
    return false;
}

// Turns what the callbacks noted into states; runs outside every callback.
void TransferControl::observe()
{
    // Close only logs Disconnecting and Disconnected, so its progress is not reported.
    if (!m_busy || m_op.kind == FtpOperation::Close)
        return;
    // The first server line proves the connection, and Connected and Requesting are queued
    // together.
    if (!m_connected && m_sawReply) {
        m_connected = true;
        enqueue(Connected);
        enqueue(Requesting);
    }
    if (m_step != Step::Main)
        return;
    if (!m_announcedSent) {
        // Pretransfer time becomes nonzero once the commands before the transfer have been sent,
        // which is taken as the request having gone out.
        curl_off_t pretransfer = 0;
        curl_easy_getinfo(m_easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        if (pretransfer > 0) {
            m_announcedSent = true;
            enqueue(RequestSent);
        }
    }
    if (m_sawBody && !m_announcedReceiving) {
        m_announcedReceiving = true;
        enqueue(ReceivingResponse);
    }
}

void TransferControl::readMessages()
{
    int left = 0;
    // Skips messages from an idle control and from handles other than the current one. It returns
    // after the first match because requestDone may already have added a new handle.
    while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
        if (!m_busy || message->msg != CURLMSG_DONE || message->easy_handle != m_easy)
            continue;
        void *request = nullptr;
        curl_easy_getinfo(m_easy, CURLINFO_PRIVATE, &request);
        if (reinterpret_cast<quintptr>(request) != m_request)
            continue;
        m_stallTimer.stop();
        const CURLcode code = message->data.result;
        // Asked before the handle leaves the multi handle, which owns the connection.
        curl_socket_t socket = CURL_SOCKET_BAD;
        curl_easy_getinfo(m_easy, CURLINFO_ACTIVESOCKET, &socket);
        const char *entry = nullptr;
        curl_easy_getinfo(m_easy, CURLINFO_FTP_ENTRY_PATH, &entry);
        m_entryPath = entry ? RemoteName::fromWire(entry) : QString();
        curl_multi_remove_handle(m_multi, m_easy);
        // A live socket means the connection stays cached, so the next operation can skip
        // Connecting.
        requestDone(code, socket != CURL_SOCKET_BAD);
        return;
    }
}

void TransferControl::requestDone(CURLcode code, bool connectionAlive)
{
    // A failed Locate ends the operation. A successful one resolves the address path against the
    // entry path and starts the Main step.
    if (m_step == Step::Locate) {
        if (code != CURLE_OK) {
            m_connected = connectionAlive;
            finishOperation(true, failureText(code));
            return;
        }
        const QString entry = m_entryPath.isEmpty() ? QStringLiteral("/") : m_entryPath;
        // mid(1) drops the leading '/' of the address path, so the path is taken relative to the
        // login folder.
        m_folder = RemotePath::resolve(entry, address().path().mid(1));
        m_folderSession = sessionKey();
        if (!startRequest(Step::Main))
            finishOperation(true, m_error);
        return;
    }

    // Runs once more so that states noted after the last drive, such as the first body bytes, are
    // queued before the closing states.
    observe();
    m_connected = connectionAlive;
    // A download checks its own conditions even on CURLE_OK. Other operations fail only on a
    // libcurl error, and a timeout is worded as a stall.
    QString response = m_download ? downloadFailure(code)
                       : code == CURLE_OPERATION_TIMEDOUT ? stallText()
                       : code != CURLE_OK ? failureText(code)
                                          : QString();
    bool failed = !response.isEmpty();
    // The one place a download replaces the old file: its data connection
    // closed, the server confirmed it and every byte it announced arrived.
    if (!failed && m_download && !m_download->commit()) {
        failed = true;
        response = QStringLiteral("Cannot write \"%1\": %2").arg(m_op.second,
                                                                m_download->errorString());
    } else if (!failed && m_op.kind == FtpOperation::Dir) {
        // A listing is names, not a page: UTF-8, whatever a detector would guess.
        response = TextFiles::toCrLf(RemoteName::fromWire(m_body));
    }
    // The folder changes only after the server has accepted the CWD into the target.
    if (!failed && (m_op.kind == FtpOperation::Cd || m_op.kind == FtpOperation::CdUp))
        m_folder = m_target;
    // Close forgets the session even when it failed, so the next operation connects and locates
    // the folder afresh.
    if (m_op.kind == FtpOperation::Close) {
        m_connected = false;
        m_folder.clear();
        m_folderSession.clear();
    }
    finishOperation(failed, response);
}

// A timeout of 1 reads "1 second"; a timeout of 30 reads "30 seconds".
QString TransferControl::stallText() const
{
    const int seconds = FtpTiming::timeoutSeconds();
    return QStringLiteral("The server sent nothing for %1 %2, so the operation was given up.")
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
}

// Why the download that just ended cannot replace the local file; empty when it can.
QString TransferControl::downloadFailure(CURLcode code) const
{
    const QString name = RemoteName::shown(m_op.first);
    QString why;
    // The order matters. A local write failure explains the abort libcurl reports, a stall comes
    // before a byte count, and a short count comes before libcurl's generic error. Only a CURLE_OK
    // transfer is checked for having started and for a closing 226 or 250. With 1000 bytes
    // announced and 900 received, the text reads "Only 900 of the 1000 bytes...".
    if (m_writeFailed) {
        why = QStringLiteral("Cannot write \"%1\": %2").arg(m_op.second,
                                                          m_download->errorString());
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        why = stallText();
    } else if (m_sending && m_announced >= 0 && m_received != m_announced) {
        why = QStringLiteral("Only %1 of the %2 bytes of \"%3\" arrived.")
                  .arg(m_received)
                  .arg(m_announced)
                  .arg(name);
    } else if (code != CURLE_OK) {
        why = failureText(code);
    } else if (!m_sending) {
        why = QStringLiteral("The server never began to send \"%1\".").arg(name);
    } else if (!startsWithCode(m_lastReply, "226") && !startsWithCode(m_lastReply, "250")) {
        why = QStringLiteral("The server did not confirm that \"%1\" was sent whole: %2")
                  .arg(name, QString::fromUtf8(m_lastReply));
    }
    // When the old local file still exists, every reason gets the note, because the replacement is
    // cancelled.
    return why.isEmpty() ? why : withKeptNote(why);
}

// Appends, on a new CRLF line, that the existing target file was kept; this happens only for a
// download whose target already exists.
QString TransferControl::withKeptNote(const QString &why) const
{
    if (!m_download || !QFileInfo::exists(m_op.second))
        return why;
    return why + QStringLiteral("\r\n\"%1\" was left as it was.").arg(m_op.second);
}

void TransferControl::stalled()
{
    if (!m_busy || !m_easy)
        return;
    // libcurl would wait on; the request and its connection are given up.
    curl_multi_remove_handle(m_multi, m_easy);
    // After removal the connection's state is unknown, so the next operation reconnects.
    m_connected = false;
    finishOperation(true, withKeptNote(stallText()));
}

// A server refusal is preferred, then libcurl's detailed error buffer, then the generic text for
// the code.
QString TransferControl::failureText(CURLcode code) const
{
    if (isRefusal(m_lastReply))
        return QString::fromUtf8(m_lastReply);
    if (m_curlError[0])
        return QString::fromUtf8(m_curlError);
    return QString::fromUtf8(curl_easy_strerror(code));
}

// With keepDownload false, the replacement is cancelled and any old file stays untouched; on
// success, requestDone has already committed it.
void TransferControl::releaseFiles(bool keepDownload)
{
    if (m_download && !keepDownload)
        m_download->cancel();
    m_download.reset();
    m_upload.reset();
    m_body.clear();
    curl_slist_free_all(m_quote);
    m_quote = nullptr;
}

// Queues the closing states and marks the operation done; deliver emits them and then idle. A
// successful Dir queues ResponseReceived and ResponseCompleted. A failed upload that received
// nothing queues ResponseCompleted and Error.
void TransferControl::finishOperation(bool failed, const QString &response)
{
    m_stallTimer.stop();
    releaseFiles(!failed);
    m_response = response;
    m_chunkPos = 0;
    if (m_op.kind == FtpOperation::Close) {
        enqueue(Disconnected);
    } else {
        // The last line of the log tells that the operation is over, also for
        // one that received nothing (an upload, a rename).
        if (m_announcedReceiving || !failed)
            enqueue(ResponseReceived);
        if (failed || m_op.kind == FtpOperation::Dir)
            enqueue(ResponseCompleted);
        if (failed)
            enqueue(Error);
    }
    m_operationDone = true;
    if (!m_deliverTimer.isActive())
        m_deliverTimer.start();
}

// The timer is started only when it is not already running, so any number of states share one
// pending delivery.
void TransferControl::enqueue(int state)
{
    m_queue.append(state);
    if (!m_deliverTimer.isActive())
        m_deliverTimer.start();
}

void TransferControl::deliver()
{
    // A handler that processes events must not see later states before it returns.
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_queue.isEmpty())
        emit StateChanged(m_queue.takeFirst());
    m_delivering = false;
    // idle follows only the operation's final states, once the queue is drained; m_busy is already
    // false by then, so an idle handler can start the next operation.
    if (m_operationDone && m_busy) {
        m_operationDone = false;
        m_busy = false;
        emit idle();
    }
}

// Successive calls walk through the response, and an empty result means it is used up; execute and
// finishOperation reset the position.
QString TransferControl::GetChunk(int size)
{
    const QString chunk = m_response.mid(m_chunkPos, size);
    m_chunkPos += chunk.size();
    return chunk;
}

// Ends the current operation at once and synchronously: it drops the queued states and emits
// Disconnected and idle directly. When the control is idle, it does nothing.
void TransferControl::Cancel()
{
    if (!m_busy)
        return;
    m_stallTimer.stop();
    if (m_easy)
        curl_multi_remove_handle(m_multi, m_easy);
    // A cancelled download never replaces its target.
    releaseFiles(false);
    m_queue.clear();
    m_operationDone = false;
    m_busy = false;
    // A handler may have cancelled from inside its state; the next operation's
    // states must not wait for that handler to return.
    m_delivering = false;
    // The connection may have been dropped with the transfer.
    m_connected = false;
    // The log tells that the operation ended.
    emit StateChanged(Disconnected);
    emit idle();
}
