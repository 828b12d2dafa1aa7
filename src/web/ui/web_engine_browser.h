#pragma once

#ifdef KORVEL_HAVE_WEBENGINE

#include "web/ui/browser_view.h"

class QWebEngineProfile;
class QWebEngineView;

namespace korvel {

// The browser over Qt WebEngine. Certificate errors refuse the page (the engine's default), pages
// cannot open new windows and do not take the focus on load. The profile keeps cookies and cache in
// the configuration folder.
class WebEngineBrowser final : public BrowserView {
    Q_OBJECT
public:
    WebEngineBrowser(QWidget* parent, QWebEngineProfile* profile);

    QWidget* widget() override;
    void load(const QUrl& url) override;
    void setHtml(const QString& html, bool scripts) override;
    void stop() override;
    void back() override;
    void forward() override;
    void reload() override;
    QUrl url() const override;
    void runScript(const QString& code, ScriptDone done) override;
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

    View* view_;
    Page* page_;
};

}  // namespace korvel

#endif
