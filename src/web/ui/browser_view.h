#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

// The embedded browser as the browser windows use it. The windows hold one through this interface,
// so that their logic runs against a fake in tests; WebEngineBrowser is the real one.
//
// Scripts of the program run in an isolated script world: they see the page's document but not its
// scripts, and the page cannot see or imitate them. The user's own scripts (F2) run in the page's
// world, where they see the page's script variables; their alert() marks each text with a token of
// the run that the page's scripts cannot learn, and these texts are taken while the run is open: from
// its start until kUserScriptAfterMs after the script returned. A page's own alert() with a program
// prefix is dropped, other alerts are the browser's; a page the program built itself marks its alerts
// with the alert token.
//
// Every answer of the engine (script results, page texts, alerts) reaches the windows from the event
// loop, never from inside the engine's own callback: a window may wait for the page there.
namespace korvel {

class BrowserView : public QObject {
    Q_OBJECT
public:
    using ScriptDone = std::function<void(const QVariant& result)>;
    using TextDone = std::function<void(const QString& text)>;

    using QObject::QObject;

    // The widget that shows the page.
    virtual QWidget* widget() = 0;

    virtual void load(const QUrl& url) = 0;
    // Shows `html` as the page; with `scripts` false the page runs no JavaScript of its own.
    virtual void setHtml(const QString& html, bool scripts) = 0;
    virtual void stop() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    // The address of the page shown.
    virtual QUrl url() const = 0;

    // Runs `code` in the isolated world of the main frame; `done` gets the value of its last expression.
    virtual void runScript(const QString& code, ScriptDone done) = 0;
    // Runs `code` in the page's own world of the main frame; `done` gets the value of its last
    // expression.
    virtual void runPageScript(const QString& code, ScriptDone done) = 0;
    // The page's HTML / its text rendering, delivered later to `done`.
    virtual void requestHtml(TextDone done) = 0;
    virtual void requestText(TextDone done) = 0;

    // Case-insensitive find in the page, continuing the current search.
    virtual void find(const QString& text, bool backward) = 0;
    virtual void stopFinding() = 0;
    virtual void deleteAllCookies() = 0;
    virtual void setUserAgent(const QString& userAgent) = 0;
    virtual double zoomFactor() const = 0;
    // Alerts of the shown page that begin with `token` come out as tokenMessage(); "" turns it off.
    virtual void setAlertToken(const QString& token) = 0;

    // The mouse pointer in page (CSS) coordinates.
    QPoint mousePointInPage();

    // Runs a program script whose alert() texts are its messages: each comes to `message`, in order.
    void runMessageScript(const QString& code, std::function<void(const QString&)> message);

    // Runs the user's script `code` in the page's world and opens its run: until kUserScriptAfterMs
    // after it returned, the script's own alerts come out as userScriptMessage() / userScriptText().
    // A new run, a load and a shown HTML end the run before.
    void runUserScript(const QString& code);
    bool userScriptRunOpen() const;
    void endUserScriptRun();

    // Asked before the page's context menu appears, with the keyboard modifiers held; when it returns
    // true the window has acted on the click and the menu is not shown.
    using ContextMenuTaker = std::function<bool(Qt::KeyboardModifiers modifiers)>;
    void setContextMenuTaker(ContextMenuTaker taker) { contextMenuTaker_ = std::move(taker); }
    // Whether the window took the context menu (false without a taker).
    bool takeContextMenu(Qt::KeyboardModifiers modifiers);

signals:
    // The engine started or ended loading a page of the main frame; every load() and setHtml() is
    // reported so, a load within the same document too.
    void loadingChanged(bool loading);
    // The main frame goes back or forward in its history, to another document or within the same
    // one: by the window's buttons, the mouse's, or the page's scripts.
    void historyMoved();
    // The page the program asked for last will not be the one shown: a load it did not ask for (a
    // link, a form, a reload, a page's script) began before that page came, or its load ended with
    // the page before still on screen.
    void loadNotAsked();
    // An alert of a program-built page, the token taken off.
    void tokenMessage(const QString& text);
    // An alert of the user's script run now open with a program prefix (the whole text, its token
    // taken off).
    void userScriptMessage(const QString& text);
    // Any other alert of that run: to be shown to the user.
    void userScriptText(const QString& text);

protected:
    // Takes alert `text` of the shown page whose token is `token`; false when the browser should
    // show it as its own dialog. The signals come later, from the event loop.
    bool takePageAlert(const QString& text, const QString& token);

private:
    ContextMenuTaker contextMenuTaker_;
    // The user's script run: its number, its token and when it closes (a minute after its start while
    // it runs, kUserScriptAfterMs after it returned).
    int userRun_ = 0;
    QString userRunToken_;
    qint64 userRunEndsAt_ = 0;
};

// Asks `request` for a text and waits for it at most `timeoutMs`, letting events run meanwhile; ""
// when none came in time. An answer that arrives after its wait ended is dropped. The program's close
// waits for it (AnswerWait).
QString waitForText(const std::function<void(BrowserView::TextDone)>& request, int timeoutMs);

// Creates the real browser for `parent` over the browser profile named `profile` (its cookies, cache
// and user agent); null when the program was built without a browser engine.
using BrowserFactory = std::function<BrowserView*(QWidget* parent)>;
BrowserView* createWebEngineBrowser(QWidget* parent, const QString& profile);

}  // namespace korvel
