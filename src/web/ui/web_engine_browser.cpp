#ifdef KORVEL_HAVE_WEBENGINE

#include "web/ui/web_engine_browser.h"

#include "web/page_messages.h"
#include "workbook/paths.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace korvel {

namespace {

// One profile per name for the whole run.
QWebEngineProfile* namedProfile(const QString& name)
{
    static QHash<QString, QWebEngineProfile*> profiles;
    QWebEngineProfile*& profile = profiles[name];
    if (!profile) {
        profile = new QWebEngineProfile(name, QCoreApplication::instance());
        profile->setPersistentStoragePath(configDir() + QStringLiteral("browser/") + name);
        profile->setCachePath(configDir() + QStringLiteral("browser/") + name + QStringLiteral("/cache"));
    }
    return profile;
}

}  // namespace

// The page: its own alerts with a program prefix are dropped, a program-built page's are passed on.
class WebEngineBrowser::Page final : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, WebEngineBrowser& owner) : QWebEnginePage(profile, &owner), owner_(owner) {}

    QString token;

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override
    {
        if (const auto text = stripPageToken(msg, token)) {
            emit owner_.tokenMessage(*text);
            return;
        }
        // A page imitating the program's messages gets neither the program nor a dialog.
        if (looksLikePageMessage(msg))
            return;
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
    }

private:
    WebEngineBrowser& owner_;
};

// The view: the window may take the page's context menu instead of the engine's own.
class WebEngineBrowser::View final : public QWebEngineView {
public:
    View(QWidget* parent, WebEngineBrowser& owner) : QWebEngineView(parent), owner_(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // Ctrl with the right click chooses what the window takes.
        if (owner_.takeContextMenu(QGuiApplication::keyboardModifiers())) {
            event->accept();
            return;
        }
        QWebEngineView::contextMenuEvent(event);
    }

private:
    WebEngineBrowser& owner_;
};

WebEngineBrowser::WebEngineBrowser(QWidget* parent, QWebEngineProfile* profile)
    : BrowserView(parent), view_(new View(parent, *this)),
      page_(new Page(profile, *this))
{
    view_->setObjectName(QStringLiteral("ChromiumWindow1"));
    view_->setPage(page_);
    page_->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    connect(page_, &QWebEnginePage::loadStarted, this, [this] { emit loadingChanged(true); });
    connect(page_, &QWebEnginePage::loadFinished, this, [this] { emit loadingChanged(false); });
}

QWidget* WebEngineBrowser::widget()
{
    return view_;
}

void WebEngineBrowser::allowScripts(bool on)
{
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
}

void WebEngineBrowser::load(const QUrl& url)
{
    allowScripts(true);
    page_->load(url);
}

void WebEngineBrowser::setHtml(const QString& html, bool scripts)
{
    allowScripts(scripts);
    page_->setHtml(html);
}

void WebEngineBrowser::stop()
{
    page_->triggerAction(QWebEnginePage::Stop);
}

void WebEngineBrowser::back()
{
    page_->triggerAction(QWebEnginePage::Back);
}

void WebEngineBrowser::forward()
{
    page_->triggerAction(QWebEnginePage::Forward);
}

void WebEngineBrowser::reload()
{
    page_->triggerAction(QWebEnginePage::Reload);
}

QUrl WebEngineBrowser::url() const
{
    return page_->url();
}

void WebEngineBrowser::runScript(const QString& code, ScriptDone done)
{
    page_->runJavaScript(code, QWebEngineScript::ApplicationWorld,
                         [done = std::move(done)](const QVariant& result) { done(result); });
}

void WebEngineBrowser::requestHtml(TextDone done)
{
    page_->toHtml([done = std::move(done)](const QString& html) { done(html); });
}

void WebEngineBrowser::requestText(TextDone done)
{
    page_->toPlainText([done = std::move(done)](const QString& text) { done(text); });
}

void WebEngineBrowser::find(const QString& text, bool backward)
{
    page_->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void WebEngineBrowser::stopFinding()
{
    page_->findText(QString());
}

void WebEngineBrowser::deleteAllCookies()
{
    page_->profile()->cookieStore()->deleteAllCookies();
}

void WebEngineBrowser::setUserAgent(const QString& userAgent)
{
    page_->profile()->setHttpUserAgent(userAgent);
}

double WebEngineBrowser::zoomFactor() const
{
    return page_->zoomFactor();
}

void WebEngineBrowser::setAlertToken(const QString& token)
{
    page_->token = token;
}

BrowserView* createWebEngineBrowser(QWidget* parent, const QString& profile)
{
    return new WebEngineBrowser(parent, namedProfile(profile));
}

}  // namespace korvel

#endif
