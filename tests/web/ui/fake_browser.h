#pragma once

#include "web/ui/browser_view.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

// A browser for the windows' tests: it records what the window asks of it and answers scripts and
// text requests later (as the real engine does) from replies the test sets. A load reports its start
// and, unless the test holds it, its end at once.
namespace korvel::testing {

class FakeBrowser final : public BrowserView {
public:
    explicit FakeBrowser(QWidget* parent) : BrowserView(parent), widget_(new QWidget(parent)) {}

    QWidget* widget() override { return widget_; }
    void load(const QUrl& url) override
    {
        loads << url;
        url_ = url;
        reportLoad();
    }
    void setHtml(const QString& html, bool scripts) override
    {
        htmls << html;
        htmlScripts << scripts;
        reportLoad();
    }
    // Ends the load held since holdLoads was set.
    void finishLoad()
    {
        holdLoads = false;
        emit loadingChanged(false);
    }
    void stop() override { ++stops; }
    void back() override { emit historyMoved(); }
    void forward() override { emit historyMoved(); }
    void reload() override {}
    QUrl url() const override { return url_; }
    void runScript(const QString& code, ScriptDone done) override
    {
        scripts << code;
        const QVariant result = scriptReply ? scriptReply(code) : QVariant();
        if (holdScripts) {
            heldScripts_.push_back([done = std::move(done), result] { done(result); });
            return;
        }
        QTimer::singleShot(0, this, [done = std::move(done), result] { done(result); });
    }
    // Gives the held script answers, as the page would once it is free.
    void releaseScripts()
    {
        holdScripts = false;
        for (const auto& answer : std::exchange(heldScripts_, {}))
            answer();
    }
    void runPageScript(const QString& code, ScriptDone done) override
    {
        pageScripts << code;
        QTimer::singleShot(0, this, [done = std::move(done)] { done(QVariant()); });
    }
    void requestHtml(TextDone done) override { answer(std::move(done), html); }
    void requestText(TextDone done) override { answer(std::move(done), text); }
    void find(const QString& t, bool backward) override { finds << (backward ? u"-"_qs : u"+"_qs) + t; }
    void stopFinding() override { ++stopFinds; }
    void deleteAllCookies() override { ++cookieDeletes; }
    void setUserAgent(const QString& userAgent) override { this->userAgent = userAgent; }
    double zoomFactor() const override { return 1.0; }
    void setAlertToken(const QString& token) override { this->token = token; }

    // A page alert, routed as the real browser routes it (the signals come from the event loop);
    // true when the browser would not show it as its own dialog.
    bool pageAlert(const QString& message) { return takePageAlert(message, token); }
    // An alert of the user's script run last, marked with its run's token as its alert() marks it.
    bool userScriptAlert(const QString& message)
    {
        static const QRegularExpression runToken(QStringLiteral("__korvelUserRun\\('([^']*)'\\)"));
        const QRegularExpressionMatch m = runToken.match(pageScripts.value(pageScripts.size() - 1));
        return pageAlert((m.hasMatch() ? m.captured(1) : QString()) + message);
    }
    // Answers every script with the alert texts `messages` (as collected in the isolated world).
    void replyWithMessages(const QStringList& messages)
    {
        scriptReply = [messages](const QString&) { return QVariant(messages); };
    }

    QList<QUrl> loads;
    QStringList htmls;
    QList<bool> htmlScripts;
    QStringList scripts;
    QStringList pageScripts;
    QStringList finds;
    int stops = 0;
    int stopFinds = 0;
    int cookieDeletes = 0;
    QString userAgent;
    QString token;
    QString html;
    QString text;
    std::function<QVariant(const QString&)> scriptReply;
    // While set, the answers of runScript() wait for releaseScripts(): the user acts meanwhile.
    bool holdScripts = false;
    // While set, a load stays loading until finishLoad().
    bool holdLoads = false;

private:
    void reportLoad()
    {
        emit loadingChanged(true);
        if (!holdLoads)
            emit loadingChanged(false);
    }

    void answer(TextDone done, const QString& value)
    {
        QTimer::singleShot(0, this, [done = std::move(done), value] { done(value); });
    }

    QWidget* widget_;
    QUrl url_;
    std::vector<std::function<void()>> heldScripts_;
};

}  // namespace korvel::testing
