#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// The program's one network layer over libcurl: every download, upload and HTTP post goes through a
// Transfer. It keeps the rules in one place: connect, stall and total time-outs, a bound on what is
// received, redirects followed only to http and https, TLS certificates and host names verified,
// cancellation and progress, and the Russian texts of its failures.
namespace korvel {

// The program's limits for one file. Neither has a place in the project or options file, so they
// are program settings: every transfer starts with these values.
inline constexpr int kTransferTotalSeconds = 120;
inline constexpr qint64 kDownloadMaxBytes = 256LL * 1024 * 1024;

struct TransferOptions {
    QString userAgent;
    int connectTimeoutMs = 20000;
    // The transfer fails when less than one byte a second arrives for this long.
    int stallSeconds = 30;
    // The whole transfer (connection, redirects, data) ends after this long; 0: no limit.
    int totalSeconds = kTransferTotalSeconds;
    // A GET whose body is (or announces to be) larger fails; nothing past the bound reaches the
    // sink. 0: no bound.
    qint64 maxBytes = kDownloadMaxBytes;
    int maxRedirects = 10;
    // "host:port" of an HTTP proxy; empty: direct.
    QString proxy;
};

struct TransferResult {
    bool ok = false;         // the transfer ran to its end (the caller judges the status)
    long status = 0;         // HTTP status, or the last FTP reply code
    bool cancelled = false;  // stopped by the cancel flag
    bool tooLarge = false;   // the body passed TransferOptions::maxBytes
    qint64 bytes = 0;        // body bytes received
    QString error;           // why it failed, in the program's words, for messages
};

// One form field, file or raw text part of a POST body.
struct PostPart {
    enum class Kind { Field, File, Text };
    Kind kind = Kind::Field;
    QString name;
    QString value;  // the field's value, the file's path or the raw text
    QByteArray data;  // a file's contents, read when the part was added
};

// A POST request body: the JSON body alone when `hasJson` is set and there are no parts; form fields
// (url-encoded); or a multipart form when a file or a raw text part is among the parts, or when a JSON
// body goes with them (then its first part, named "json", of type application/json). `charset` names
// the text encoding ("utf-8", or empty for the ANSI code page) and goes into the content type.
struct PostRequest {
    QByteArray json;
    bool hasJson = false;
    QList<PostPart> parts;
    bool canonicalize = true;
    QString charset;
};

// One reusable libcurl handle. Connections stay open for the next request to the same server. A
// Transfer belongs to one thread at a time.
class Transfer {
public:
    // `cancel` (optional) is polled while data moves; setting it ends the transfer as cancelled.
    // A stop ends the transfer within a second, also while the server sends nothing.
    explicit Transfer(const std::atomic<bool>* cancel = nullptr);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Called while data moves, on the transferring thread.
    void setProgress(std::function<void(qint64 done, qint64 total)> progress) { progress_ = std::move(progress); }

    // GET of an http or https address, sent as requestAddress() encodes it. `sink` gets the final
    // response's status and each block of its body as it arrives; returning false ends the transfer
    // as failed. Never raises.
    using Sink = std::function<bool(long status, QByteArrayView block)>;
    TransferResult get(const QString& url, const TransferOptions& options, const Sink& sink);
    // POST to an http or https address, sent as requestAddress() encodes it; the body of the answer is
    // collected into `response` (at most 64 MB). Never raises.
    TransferResult post(const QString& url, const PostRequest& request, const TransferOptions& options,
                        QByteArray* response);

    // For the FTP layer: the raw CURL handle reset to the common settings, and the run of the request
    // prepared on it. replies() are the header lines or FTP server replies of the run.
    void* prepareRaw(const TransferOptions& options);
    TransferResult performRaw();
    const QStringList& replies() const { return replies_; }

private:
    friend struct TransferCallbacks;
    TransferResult perform();
    // Runs the prepared request to its end, or until the cancel flag is set (CURLE_ABORTED_BY_CALLBACK).
    int run();
    // Ends every connection of this Transfer at once, with a reset: after a stop nothing more is said to
    // a server nor waited for (an FTP server that is still reading an upload would hold a polite QUIT
    // until it ends), and an upload cut short reaches the server as broken off.
    void hangUp();
    // The socket behind a number libcurl gave us, so that a number it has since closed and the system
    // has handed out again is never taken for it.
    struct OpenSocket {
        int fd;
        unsigned long inode;
    };
    void track(int fd);
    static bool stillOpen(const OpenSocket& socket);

    void* curl_ = nullptr;
    void* multi_ = nullptr;  // runs curl_; its connections stay open between requests
    TransferOptions options_;
    const std::atomic<bool>* cancel_ = nullptr;
    std::function<void(qint64, qint64)> progress_;
    char errorBuffer_[256] = {};
    QStringList replies_;
    // The sockets libcurl opened or accepted for this Transfer; it closes an accepted one without a word.
    std::vector<OpenSocket> sockets_;
};

// The message for a failed libcurl call (`code` a CURLcode) in the program's words; `detail` is
// libcurl's own text, kept for the cases without a wording of their own. `options` gives the limits
// named in the texts, `redirected` tells that the failure came after a redirect, `elapsedMs` how long
// the transfer ran.
QString transferErrorText(int code, const QString& detail, const TransferOptions& options, bool redirected,
                          qint64 elapsedMs);

// Runs job(transfer, i) for i in 0..count-1 on `connections` worker threads, each with its own
// Transfer (sharing `cancel`); returns when all jobs ran or were skipped after a cancel.
void runTransfers(int count, int connections, const std::atomic<bool>* cancel,
                  const std::function<void(Transfer&, int)>& job);

// Runs `work` on a worker thread while the calling (main) thread pumps the host's events every few
// milliseconds, so that stop buttons work during a blocking transfer; `afterPump` (optional) runs on
// the calling thread after each pump (to pass a stop on to the worker). The program's close waits for
// it (AnswerWait).
void runWhilePumping(const std::function<void()>& work, const std::function<void()>& afterPump = {});

// Sleeps `ms` milliseconds in small steps; returns early (false) when `cancel` is set.
bool sleepUnlessCancelled(int ms, const std::atomic<bool>* cancel);

}  // namespace korvel
