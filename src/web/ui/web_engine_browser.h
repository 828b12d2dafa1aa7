#pragma once

#ifdef KORVEL_HAVE_WEBENGINE

#include "web/ui/browser_view.h"

#include <QWebEnginePage>

#include <functional>
#include <optional>

class QWebEngineCertificateError;
class QWebEngineProfile;
class QWebEngineView;

namespace korvel {

// The browser over Qt WebEngine. A certificate error asks the user whether to open the host's pages
// anyway; the answer holds for that host for the rest of the run and is not stored. Pages cannot open
// new windows and do not take the focus on load. The profile keeps cookies and cache in the
// configuration folder.
class WebEngineBrowser final : public BrowserView {
    Q_OBJECT
public:
    WebEngineBrowser(QWidget* parent, QWebEngineProfile* profile);
    ~WebEngineBrowser() override;

    QWidget* widget() override;
    void load(const QUrl& url) override;
    void setHtml(const QString& html, bool scripts) override;
    void stop() override;
    void back() override;
    void forward() override;
    void reload() override;
    QUrl url() const override;
    void runScript(const QString& code, ScriptDone done) override;
    void runPageScript(const QString& code, ScriptDone done) override;
    void requestHtml(TextDone done) override;
    void requestText(TextDone done) override;
    void find(const QString& text, bool backward) override;
    void stopFinding() override;
    void deleteAllCookies() override;
    void setUserAgent(const QString& userAgent) override;
    double zoomFactor() const override;
    void setAlertToken(const QString& token) override;

private:
    class Page;
    class RequestWatch;
    class View;
    void allowScripts(bool on);
    // Stops the load under way and runs `load` once the engine has told of that load's end.
    void afterStop(std::function<void()> load);
    void startLoad(const QUrl& url);
    void showHtml(const QString& html, bool scripts);
    void endFragmentLoad();
    // Notes where the page on screen stands in the history; with `reportStep`, a move there that no
    // new page explains is reported as a step through the history.
    void followHistory(bool reportStep);
    // followHistory() where the address shown is that of the place in the history, no load of the
    // program's or through the history under way.
    void followPlacesOfOneAddress();
    // The user's step drops the load waiting for the end of the stopped one.
    void dropNextLoad();
    // The main frame begins a load to another document: whose it is decides whether the page asked
    // for is still coming.
    void navigationBegins(const QUrl& url, QWebEnginePage::NavigationType type);
    // The main frame requests a document at `url`, for the program's own load or not.
    void documentRequested(const QUrl& url, bool programs);
    void certificateError(QWebEngineCertificateError error);

    View* view_;
    Page* page_;
    // The file of the long page shown last; removed when the next one replaces it.
    QString pageFile_;
    // A load within the same document reported as begun, whose end the engine shows only by the
    // page's address changing.
    bool fragmentLoading_ = false;
    // The engine loads a document: a load asked for meanwhile waits for its end.
    bool documentLoading_ = false;
    // The load waiting for the end of the stopped one; a later load, a stop or a step through the
    // history drops it.
    std::function<void()> nextLoad_;
    // The place of the page on screen in the history and the address after it, as last seen. The
    // engine tells of a step within the document only by the change of address.
    int historyIndex_ = -1;
    QUrl nextInHistory_;
    // The address of the page the program asked for, as the engine goes there (its server's redirects
    // followed), from its load until the engine shows it.
    std::optional<QUrl> asked_;
    // The address a redirect goes to while the page asked for is on its way, until its request tells
    // whose the redirect is.
    std::optional<QUrl> redirect_;
    // The address the program gave the engine last.
    QUrl loaded_;
    // A step to another document through the history loads: it has been reported already.
    bool historyLoad_ = false;
};

}  // namespace korvel

#endif
