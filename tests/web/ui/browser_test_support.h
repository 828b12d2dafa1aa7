#pragma once

#include "web/ui/browser_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QWidget>

#include <unistd.h>

#include <functional>

// Helpers of the tests that run the real browser engine against the loopback page server.
namespace korvel::testing {

// Runs events until `done` holds or `ms` pass; returns `done()`.
inline bool waitUntil(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// The value of `code` run in the page of `browser`, once the engine has answered.
inline QVariant scriptValue(BrowserView* browser, const QString& code)
{
    QVariant value;
    bool done = false;
    browser->runScript(code, [&](const QVariant& v) {
        value = v;
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; })) << "the page did not answer " << code.toStdString();
    return value;
}

// The screen point at the middle of picture `index` of the page in `browser`; (-1, -1) when it has none.
inline QPoint pictureOnScreen(BrowserView* browser, int index)
{
    const QVariantList r =
        scriptValue(browser, QStringLiteral("(function(){var b=document.images[%1].getBoundingClientRect();"
                                            "return [Math.round(b.left+b.width/2),Math.round(b.top+b.height/2)];})()")
                                 .arg(index))
            .toList();
    if (r.size() != 2)
        return {-1, -1};
    return browser->widget()->mapToGlobal(QPoint(r[0].toInt(), r[1].toInt()));
}

// The engine's settings for a headless test run: no sandbox when running as root, no GPU.
inline void prepareBrowserEngine()
{
    if (QString::fromLocal8Bit(qgetenv("USER")) == u"root" || geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
}

// The fixture pages' server on 127.0.0.1; base() is its address ending with "/"; empty when it failed.
// With `tls` it serves HTTPS under a self-signed certificate.
class PageServer {
public:
    explicit PageServer(bool tls = false)
    {
        QStringList arguments{QStringLiteral(KORVEL_FIXTURES "/browser_pages_server.py"),
                              QStringLiteral(KORVEL_FIXTURES "/browser_pages")};
        if (tls)
            arguments << QStringLiteral("--tls");
        process_.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (process_.waitForReadyRead(10000)) {
            const int port = QString::fromUtf8(process_.readLine()).section(u' ', 1).trimmed().toInt();
            if (port > 0)
                base_ = QStringLiteral("%1://127.0.0.1:%2/").arg(tls ? u"https"_qs : u"http"_qs).arg(port);
        }
    }
    ~PageServer()
    {
        process_.kill();
        process_.waitForFinished(3000);
    }
    QString base() const { return base_; }
    // Whether a page's request for /hold has come (the server keeps it unanswered).
    bool waitHeld()
    {
        bool held = false;
        waitUntil([this, &held] {
            if (!process_.canReadLine())
                process_.waitForReadyRead(50);
            while (!held && process_.canReadLine())
                held = QString::fromUtf8(process_.readLine()).trimmed() == u"HELD";
            return held;
        });
        return held;
    }
    // Answers the oldest held request.
    void release()
    {
        process_.write("release\n");
        process_.waitForBytesWritten();
    }

private:
    QProcess process_;
    QString base_;
};

}  // namespace korvel::testing
