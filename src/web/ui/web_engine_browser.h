#pragma once

#ifdef KORVEL_HAVE_WEBENGINE

#include "web/ui/browser_view.h"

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
    class View;
    void allowScripts(bool on);
    void stopBeforeLoad();
    void endFragmentLoad();
    void certificateError(QWebEngineCertificateError error);

    View* view_;
    Page* page_;
    // The file of the long page shown last; removed when the next one replaces it.
    QString pageFile_;
    // A load within the same document reported as begun, whose end the engine shows only by the
    // page's address changing.
    bool fragmentLoading_ = false;
};

}  // namespace korvel

#endif
