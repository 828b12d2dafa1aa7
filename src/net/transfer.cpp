/*
 * Runs HTTP and HTTPS transfers through libcurl and turns each outcome into a TransferResult with
 * a user-facing error text. A Transfer owns one easy handle, reused across requests, and one multi
 * handle. get and post each call prepareRaw to reset the handle and set the common options. They
 * then add their own body and sink and call perform, which times run and reads the status and
 * redirect count. run drives the multi handle in 100 ms slices so a cancel flag is seen quickly.
 * The socket callbacks record every connection so hangUp can reset them all when a transfer is
 * cancelled.
 */
#include "net/transfer.h"

#include "net/request_address.h"

#include "workbook/answer_waits.h"
#include "workbook/encoding.h"
#include "workbook/host.h"
#include "workbook/paths.h"

#include <QFile>

#include <curl/curl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace korvel {

namespace {

// Cap on an answer that post collects, 64 MiB; get bounds its body by options.maxBytes instead.
constexpr qsizetype kMaxResponseBytes = 64 * 1024 * 1024;
// The form field that carries the JSON body when fields or parts go with it.
constexpr const char* kJsonPartName = "json";

CURL* handleOf(void* curl)
{
    return static_cast<CURL*>(curl);
}

// State shared by get and its write callback: the handle to ask for the status, the caller's sink,
// the bound (0 means none) and the bytes passed on so far.
struct GetContext {
    CURL* curl;
    const Transfer::Sink* sink;
    qint64 maxBytes = 0;
    qint64 bytes = 0;
    // Set only when the bound cuts the body, so get can tell that from a sink that refused data.
    bool tooLarge = false;
};

// Passes each chunk to the sink with the current status code. Returning CURL_WRITEFUNC_ERROR makes
// libcurl stop the transfer with a write error.
size_t onGetBody(char* data, size_t size, size_t count, void* user)
{
    auto* ctx = static_cast<GetContext*>(user);
    // Example: maxBytes 10, 8 bytes taken, a chunk of 4: 12 > 10, so the chunk is refused whole
    // and none of it reaches the sink.
    const size_t n = size * count;
    // A body without a length, or one that lies about it, is cut at the bound: nothing past it is kept.
    if (ctx->maxBytes > 0 && ctx->bytes + qint64(n) > ctx->maxBytes) {
        ctx->tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    // Read on each chunk so the sink can judge the data by the status.
    long status = 0;
    curl_easy_getinfo(ctx->curl, CURLINFO_RESPONSE_CODE, &status);
    // A sink that returns false stops the transfer, and that chunk is not counted.
    if (!(*ctx->sink)(status, QByteArrayView(data, qsizetype(n))))
        return CURL_WRITEFUNC_ERROR;
    ctx->bytes += qint64(n);
    return n;
}

// Appends each chunk to the caller's buffer; a chunk that would take it past kMaxResponseBytes
// ends the transfer with a write error.
size_t onCollect(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<QByteArray*>(user);
    const size_t n = size * count;
    if (body->size() + qsizetype(n) > kMaxResponseBytes)
        return CURL_WRITEFUNC_ERROR;
    body->append(data, qsizetype(n));
    return n;
}

// Text goes as UTF-8 when the charset is "utf-8" in any case, otherwise through encodeAnsi.
QByteArray encodeText(const QString& text, const QString& charset)
{
    return charset.compare(u"utf-8", Qt::CaseInsensitive) == 0 ? text.toUtf8() : encodeAnsi(text);
}

// Example: ("text/plain", "utf-8") gives "text/plain; charset=utf-8"; an empty charset adds no
// parameter.
QByteArray mimeType(const char* type, const QString& charset)
{
    QByteArray mime(type);
    if (!charset.isEmpty())
        mime += "; charset=" + charset.toLatin1();
    return mime;
}

QByteArray contentType(const char* type, const QString& charset)
{
    return "Content-Type: " + mimeType(type, charset);
}

// The url-encoded form body of the fields; canonical form encodes every byte outside the unreserved set.
QByteArray formBody(const PostRequest& request)
{
    // toPercentEncoding always leaves letters, digits and "-._~" alone, and the non-canonical form
    // also keeps these signs. So "a b/c" becomes "a%20b/c" there, and "a%20b%2Fc" in canonical
    // form.
    const QByteArray keep = request.canonicalize ? QByteArray() : QByteArray("/:@!$'()*,;?");
    QByteArray body;
    for (const PostPart& p : request.parts) {
        // Text and file parts are skipped here; needsMultipart sends any request that has them as
        // multipart.
        if (p.kind != PostPart::Kind::Field)
            continue;
        if (!body.isEmpty())
            body += '&';
        body += encodeText(p.name, request.charset).toPercentEncoding(keep) + '='
                + encodeText(p.value, request.charset).toPercentEncoding(keep);
    }
    return body;
}

// A JSON body alone goes as it stands and form fields alone url-encoded; anything else is a multipart form.
bool needsMultipart(const PostRequest& request)
{
    // With a JSON body, any part at all forces multipart, where the JSON travels as a part of its
    // own.
    if (request.hasJson)
        return !request.parts.isEmpty();
    return std::any_of(request.parts.begin(), request.parts.end(),
                       [](const PostPart& p) { return p.kind != PostPart::Kind::Field; });
}

curl_mime* multipartBody(CURL* curl, const PostRequest& request)
{
    // The caller owns the returned form and frees it after the transfer. curl_mime_data copies its
    // data, so the temporaries below may go out of scope.
    curl_mime* mime = curl_mime_init(curl);
    if (request.hasJson) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, kJsonPartName);
        curl_mime_data(part, request.json.constData(), size_t(request.json.size()));
        curl_mime_type(part, mimeType("application/json", request.charset).constData());
    }
    for (const PostPart& p : request.parts) {
        curl_mimepart* part = curl_mime_addpart(mime);
        // A part with an empty name is added without one.
        if (!p.name.isEmpty())
            curl_mime_name(part, encodeText(p.name, request.charset).constData());
        if (p.kind == PostPart::Kind::File) {
            // The contents were read when the part was added; libcurl never opens a local file itself.
            curl_mime_data(part, p.data.constData(), size_t(p.data.size()));
            curl_mime_filename(part, QFile::encodeName(fileNameOf(p.value)).constData());
        } else {
            const QByteArray data = encodeText(p.value, request.charset);
            curl_mime_data(part, data.constData(), size_t(data.size()));
            // Only raw-text parts get an explicit text/plain type; form fields carry none.
            if (p.kind == PostPart::Kind::Text)
                curl_mime_type(part, mimeType("text/plain", request.charset).constData());
        }
    }
    return mime;
}

}  // namespace

// curl_global_init runs once per process, before the first handle is made. Either handle may come
// out null, which perform and run handle.
Transfer::Transfer(const std::atomic<bool>* cancel) : cancel_(cancel)
{
    static std::once_flag ready;
    std::call_once(ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
    multi_ = curl_multi_init();
}

Transfer::~Transfer()
{
    if (curl_)
        curl_easy_cleanup(handleOf(curl_));
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Static libcurl callbacks; each gets the Transfer as its user pointer, set in prepareRaw.
struct TransferCallbacks {
    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        const size_t n = size * count;
        // Header lines are kept trimmed, and blank ones such as the one ending a header block are
        // skipped. replies_ collects the lines of every response, redirects included, until the
        // next prepareRaw.
        const QString line = QString::fromUtf8(data, qsizetype(n)).trimmed();
        if (!line.isEmpty())
            static_cast<Transfer*>(self)->replies_.append(line);
        return n;
    }

    static curl_socket_t onOpenSocket(void* self, curlsocktype, curl_sockaddr* address)
    {
        // The socket is opened here rather than inside libcurl so its descriptor can be recorded
        // for hangUp.
        const curl_socket_t fd = ::socket(address->family, address->socktype, address->protocol);
        if (fd != CURL_SOCKET_BAD)
            static_cast<Transfer*>(self)->track(fd);
        return fd;
    }

    // The data connection of active-mode FTP is accepted, not opened: it is seen only here.
    static int onSocketOptions(void* self, curl_socket_t fd, curlsocktype purpose)
    {
        if (purpose == CURLSOCKTYPE_ACCEPT)
            static_cast<Transfer*>(self)->track(fd);
        return CURL_SOCKOPT_OK;
    }

    static int onCloseSocket(void* self, curl_socket_t fd)
    {
        // The record goes before the close, so a later socket reusing the number is not taken for
        // this one.
        std::vector<Transfer::OpenSocket>& sockets = static_cast<Transfer*>(self)->sockets_;
        std::erase_if(sockets, [fd](const Transfer::OpenSocket& s) { return s.fd == fd; });
        return ::close(fd);
    }

    static int onProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
    {
        auto* t = static_cast<Transfer*>(self);
        // Returning non-zero makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
        if (t->cancel_ && t->cancel_->load()) {
            // libcurl closes the data connection in order as soon as this returns: reset it first.
            t->hangUp();
            return 1;
        }
        // Only download progress is passed on; total is 0 while the size is unknown.
        if (t->progress_)
            t->progress_(qint64(now), qint64(total));
        return 0;
    }
};

void* Transfer::prepareRaw(const TransferOptions& options)
{
    CURL* c = handleOf(curl_);
    if (!c)
        return nullptr;
    // A reset keeps the open connections and the DNS cache of earlier requests.
    curl_easy_reset(c);
    // An empty error buffer lets perform fall back to curl_easy_strerror when this request leaves
    // no message.
    errorBuffer_[0] = 0;
    replies_.clear();
    // Handles run on several threads at once through runTransfers, where libcurl must not use
    // signals.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    // Moving less than one byte a second for stallSeconds ends in a timeout whose message starts
    // "Operation too slow". transferErrorText reports that case as a stall.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(options.stallSeconds));
    if (options.totalSeconds > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(options.totalSeconds) * 1000L);
    // Kept for the error text perform builds after the transfer.
    options_ = options;
    // Only HTTP and HTTPS are allowed, also as redirect targets. A redirect elsewhere fails with
    // CURLE_UNSUPPORTED_PROTOCOL, which transferErrorText words as a bad redirect.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, long(options.maxRedirects));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.userAgent.isEmpty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, options.userAgent.toUtf8().constData());
    if (!options.proxy.isEmpty())
        curl_easy_setopt(c, CURLOPT_PROXY, options.proxy.toUtf8().constData());
    // Progress calls are switched on so onProgress sees the cancel flag even on the path without a
    // multi handle.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TransferCallbacks::onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &TransferCallbacks::onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &TransferCallbacks::onOpenSocket);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &TransferCallbacks::onSocketOptions);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &TransferCallbacks::onCloseSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this);
    // Drops records whose descriptor is closed or now names another file, so the list does not
    // grow from request to request.
    std::erase_if(sockets_, [](const OpenSocket& s) { return !stillOpen(s); });
    return c;
}

TransferResult Transfer::performRaw()
{
    return perform();
}

TransferResult Transfer::perform()
{
    TransferResult r;
    CURL* c = handleOf(curl_);
    if (!c) {
        r.error = QStringLiteral("libcurl could not start");
        return r;
    }
    // The elapsed time lets transferErrorText tell a used-up total time from a wait for the
    // answer.
    const auto started = std::chrono::steady_clock::now();
    const auto rc = CURLcode(run());
    const qint64 elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // The status stays 0 when no response came.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    long redirects = 0;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_COUNT, &redirects);
    r.ok = rc == CURLE_OK;
    // cancelled and tooLarge follow the result code alone; get also sets tooLarge itself when its
    // own bound cut the body.
    r.cancelled = rc == CURLE_ABORTED_BY_CALLBACK;
    r.tooLarge = rc == CURLE_FILESIZE_EXCEEDED;
    if (!r.ok) {
        const QString detail = QString::fromUtf8(errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(rc));
        // Counts as redirected if a redirect was followed or the last answer was itself a 3xx.
        const bool redirected = redirects > 0 || (r.status >= 300 && r.status < 400);
        r.error = transferErrorText(int(rc), detail, options_, redirected, elapsedMs);
    }
    return r;
}

int Transfer::run()
{
    CURL* c = handleOf(curl_);
    auto* multi = static_cast<CURLM*>(multi_);
    // Without a multi handle the call blocks, and the cancel flag is seen only through onProgress.
    if (!multi) {
        const CURLcode rc = curl_easy_perform(c);
        if (rc == CURLE_ABORTED_BY_CALLBACK)
            hangUp();
        return rc;
    }
    // libcurl calls the progress function about once a second while no data moves: the transfer is
    // run here instead, and the cancel flag read at least ten times a second.
    constexpr int kCancelCheckMs = 100;
    curl_multi_add_handle(multi, c);
    CURLcode rc = CURLE_OK;
    for (;;) {
        int running = 0;
        // A multi-handle failure is reported as CURLE_FAILED_INIT, which gets the generic error
        // text.
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        // Once nothing runs, this handle's result is read from the finished messages; if none is
        // found, rc stays CURLE_OK.
        if (running == 0) {
            int left = 0;
            while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == c)
                    rc = message->data.result;
            }
            break;
        }
        // Waits at most 100 ms for socket activity before the flag is checked again, so a cancel
        // during a silent connection is seen within about 100 ms.
        if (curl_multi_poll(multi, nullptr, 0, kCancelCheckMs, nullptr) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        if (cancel_ && cancel_->load()) {
            rc = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
    }
    // Sockets are reset while the handle is still in the multi handle, before it is taken out
    // below.
    if (rc == CURLE_ABORTED_BY_CALLBACK)
        hangUp();
    curl_multi_remove_handle(multi, c);
    return rc;
}

// The inode is stored with the descriptor so stillOpen can tell whether the number now names a
// different file; a descriptor that fstat fails on is not recorded.
void Transfer::track(int fd)
{
    struct stat info = {};
    if (::fstat(fd, &info) == 0)
        sockets_.push_back({fd, static_cast<unsigned long>(info.st_ino)});
}

// True only if the descriptor is still a socket with the recorded inode.
bool Transfer::stillOpen(const OpenSocket& socket)
{
    struct stat info = {};
    return ::fstat(socket.fd, &info) == 0 && S_ISSOCK(info.st_mode)
           && static_cast<unsigned long>(info.st_ino) == socket.inode;
}

void Transfer::hangUp()
{
    // Not the FIN of an orderly close: in FTP the end of the data connection is the end of the file,
    // and a server would keep the part that came as the whole file. Dissolving the connection resets
    // it at once and leaves libcurl a dead socket, which takes no further data and which it closes
    // itself later; with no linger that close adds nothing.
    const linger abortive{1, 0};
    sockaddr none = {};
    none.sa_family = AF_UNSPEC;
    // Only records that still match are touched, since a stale number may now belong to another
    // file.
    for (const OpenSocket& s : sockets_) {
        if (!stillOpen(s))
            continue;
        ::setsockopt(s.fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        ::connect(s.fd, &none, sizeof none);
    }
}

// Maps a libcurl result code to the Russian message shown to the user. detail is libcurl's own
// text, used only to spot a stall and in the fallback.
QString transferErrorText(int code, const QString& detail, const TransferOptions& options, bool redirected,
                          qint64 elapsedMs)
{
    switch (CURLcode(code)) {
    case CURLE_OK:
        return QString();
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("остановлено пользователем");
    case CURLE_FILESIZE_EXCEEDED:
        // The bound is shown in whole megabytes, e.g. maxBytes 10485760 gives 10.
        return QStringLiteral("файл больше допустимого размера (%1 МБ)")
            .arg(QString::number(double(options.maxBytes) / (1024.0 * 1024.0), 'f', 0));
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("не удалось найти сервер (адрес не найден в DNS)");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("не удалось найти прокси-сервер");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("не удалось подключиться к серверу");
    case CURLE_OPERATION_TIMEDOUT:
        if (detail.startsWith(QStringLiteral("Operation too slow")))
            return QStringLiteral("сервер перестал передавать данные (%1 с без данных)").arg(options.stallSeconds);
        // Allows 100 ms of slack: with totalSeconds 30, 29950 ms elapsed still counts as the total
        // time used up, and anything less reads as a wait for the answer.
        if (options.totalSeconds > 0 && elapsedMs + 100 >= qint64(options.totalSeconds) * 1000)
            return QStringLiteral("превышено время передачи файла (%1 с)").arg(options.totalSeconds);
        return QStringLiteral("истекло время ожидания ответа сервера");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return QStringLiteral("проблема с сертификатом сервера: сертификат не прошёл проверку");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("не удалось установить защищённое соединение (TLS)");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("слишком много перенаправлений");
    case CURLE_UNSUPPORTED_PROTOCOL:
        return redirected ? QStringLiteral("перенаправление на недопустимый адрес")
                          : QStringLiteral("недопустимый адрес (такой протокол не поддерживается)");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("неверный адрес");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("сервер закрыл соединение, ничего не ответив");
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("соединение с сервером прервано");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("сервер не принял логин или пароль");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("сервер отказал в доступе");
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("сервер не принял файл");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
        return QStringLiteral("непонятный ответ сервера");
    case CURLE_READ_ERROR:
        return QStringLiteral("не удалось прочитать файл для отправки");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("не хватило памяти");
    default:
        // Any other code shows libcurl's detail text in brackets.
        return QStringLiteral("ошибка передачи данных (%1)").arg(detail);
    }
}

TransferResult Transfer::get(const QString& url, const TransferOptions& options, const Sink& sink)
{
    CURL* c = handleOf(prepareRaw(options));
    // A null handle makes perform return its "could not start" result.
    if (!c)
        return perform();
    // options.maxBytes bounds the body here; 0 leaves it unbounded.
    GetContext ctx{c, &sink, options.maxBytes};
    curl_easy_setopt(c, CURLOPT_URL, requestAddress(url).constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onGetBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &ctx);
    // The announced length is checked before any byte of the body is taken.
    if (options.maxBytes > 0)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
    TransferResult r = perform();
    r.bytes = ctx.bytes;
    // A cut body ends as a write error; the result then carries the too-large flag and text
    // instead.
    if (ctx.tooLarge) {
        r.tooLarge = true;
        r.error = transferErrorText(int(CURLE_FILESIZE_EXCEEDED), QString(), options, false, 0);
    }
    return r;
}

TransferResult Transfer::post(const QString& url, const PostRequest& request, const TransferOptions& options,
                              QByteArray* response)
{
    CURL* c = handleOf(prepareRaw(options));
    if (!c)
        return perform();
    QByteArray sink;
    // The answer goes into the caller's buffer, or into a local one that is dropped when none is
    // given; either is emptied first.
    QByteArray* body = response ? response : &sink;
    body->clear();
    curl_easy_setopt(c, CURLOPT_URL, requestAddress(url).constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onCollect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, body);
    // A redirected POST stays a POST, as the answering script expects.
    curl_easy_setopt(c, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_ALL));

    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    // needsMultipart picks the body: a multipart form, bare JSON, or url-encoded fields, with a
    // matching Content-Type for the latter two.
    if (needsMultipart(request)) {
        mime = multipartBody(c, request);
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
    } else if (request.hasJson) {
        headers = curl_slist_append(headers, contentType("application/json", request.charset).constData());
        // The size is set before COPYPOSTFIELDS so libcurl copies exactly that many bytes, zeros
        // included; the copy outlives the local form.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.json.size()));
        curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, request.json.constData());
    } else {
        const QByteArray form = formBody(request);
        headers = curl_slist_append(headers,
                                    contentType("application/x-www-form-urlencoded", request.charset).constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(form.size()));
        curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, form.constData());
    }
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    TransferResult r = perform();
    // Counts what was collected, even when the transfer failed.
    r.bytes = body->size();
    // The handle is unhooked from the header list and form before they are freed, so it keeps no
    // pointer into freed memory.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_MIMEPOST, nullptr);
    curl_slist_free_all(headers);
    curl_mime_free(mime);
    return r;
}

// Each worker thread owns its own Transfer and takes the next index from a shared counter until
// all count jobs are taken or cancel is set. job runs on several threads at once, and the call
// returns when every thread has finished.
void runTransfers(int count, int connections, const std::atomic<bool>* cancel,
                  const std::function<void(Transfer&, int)>& job)
{
    if (count <= 0)
        return;
    std::atomic<int> next{0};
    auto worker = [&] {
        Transfer transfer(cancel);
        for (int i = next++; i < count; i = next++) {
            if (cancel && cancel->load())
                return;
            job(transfer, i);
        }
    };
    // Example: count 5 with connections 8 starts 5 threads; connections 0 still starts one.
    const int threads = std::clamp(connections, 1, count);
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(threads));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
}

// Runs work on a new thread while this thread pumps the host about every 5 ms, calling afterPump
// after each pump; the AnswerWait lives for the whole wait.
void runWhilePumping(const std::function<void()>& work, const std::function<void()>& afterPump)
{
    const AnswerWait waiting;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) {
        host().pump();
        if (afterPump)
            afterPump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
}

// Sleeps in slices of at most 10 ms, e.g. 25 ms as 10, 10 and 5. It returns false as soon as the
// flag is seen set, true otherwise.
bool sleepUnlessCancelled(int ms, const std::atomic<bool>* cancel)
{
    for (int slept = 0; slept < ms; slept += 10) {
        if (cancel && cancel->load())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, ms - slept)));
    }
    return !(cancel && cancel->load());
}

}  // namespace korvel
