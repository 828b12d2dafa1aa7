#ifdef KORVEL_HAVE_WEBENGINE

#include "web/ui/web_engine_browser.h"

#include "web/page_messages.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/safe_file.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWebEngineCertificateError>
#include <QGuiApplication>
#include <QHash>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <utility>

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

// Hosts whose certificate errors the user answered in this run: true to open their pages anyway.
QHash<QString, bool>& certificateAnswers()
{
    static QHash<QString, bool> answers;
    return answers;
}

// HTML longer than this is shown from a file: a page given to the engine directly travels as a data
// address, which the engine cuts off at about 2 MB of its encoded form.
constexpr qsizetype kDirectHtmlChars = 100000;

}  // namespace

// The page: its own alerts with a program prefix are dropped, a program-built page's are passed on.
class WebEngineBrowser::Page final : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, WebEngineBrowser& owner) : QWebEnginePage(profile, &owner), owner_(owner) {}

    QString token;

protected:
    // Asked for a step to another document only: a step within the document is seen by its address.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame)
            owner_.navigationBegins(url, type);
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override
    {
        // A page imitating the program's messages outside a user's script run gets neither the
        // program nor a dialog.
        if (owner_.takePageAlert(msg, token))
            return;
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
    }

private:
    WebEngineBrowser& owner_;
};

// Tells the browser of each request for a document of the main frame and whether the program's own
// load made it: the engine names the document that began a navigation as its initiator, and the
// address the program loaded as the first party of that load's requests, its redirects' too. A page
// of no origin of its own (a page given as HTML) begins its navigations with no initiator; its
// address as first party tells them from the program's load.
class WebEngineBrowser::RequestWatch final : public QWebEngineUrlRequestInterceptor {
public:
    RequestWatch(QObject* parent, WebEngineBrowser& owner) : QWebEngineUrlRequestInterceptor(parent), owner_(owner) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        const bool programs = info.initiator().isEmpty() && info.firstPartyUrl().adjusted(QUrl::RemoveFragment) ==
                                                                 owner_.loaded_.adjusted(QUrl::RemoveFragment);
        owner_.documentRequested(info.requestUrl(), programs);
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
    // The page owns the watch: it outlives the page's last request.
    page_->setUrlRequestInterceptor(new RequestWatch(page_, *this));
    connect(page_, &QWebEnginePage::certificateError, this, [this](QWebEngineCertificateError error) {
        certificateError(error);
    });
    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
        documentLoading_ = true;
        emit loadingChanged(true);
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        documentLoading_ = false;
        // A document loaded again at its own address changed no address.
        followHistory(false);
        historyLoad_ = false;
        // A load that ended without showing the page asked for (a download, a load the engine
        // dropped) left the page before on screen.
        if (asked_ && page_->url() != *asked_)
            emit loadNotAsked();
        asked_.reset();
        emit loadingChanged(false);
        if (const auto next = std::exchange(nextLoad_, nullptr))
            next();
    });
    connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        // The page asked for has come, or the page on screen moved: a link, a step of its own through
        // the history within the document (a step to another document has been asked about already).
        const bool askedCame = asked_ && url == *asked_;
        if (askedCame)
            asked_.reset();
        endFragmentLoad();
        followHistory(!askedCame && !historyLoad_);
    });
    for (const QWebEnginePage::WebAction step : {QWebEnginePage::Back, QWebEnginePage::Forward})
        connect(page_->action(step), &QAction::changed, this, [this] { followPlacesOfOneAddress(); });
    // The user's scripts report through the page's alert as it was before the page's scripts ran.
    QWebEngineScript reporter;
    reporter.setName(QStringLiteral("korvel-user-run"));
    reporter.setInjectionPoint(QWebEngineScript::DocumentCreation);
    reporter.setWorldId(QWebEngineScript::MainWorld);
    reporter.setRunsOnSubFrames(false);
    reporter.setSourceCode(userRunReporterScript());
    page_->scripts().insert(reporter);
}

WebEngineBrowser::~WebEngineBrowser()
{
    if (!pageFile_.isEmpty())
        QFile::remove(pageFile_);
}

QWidget* WebEngineBrowser::widget()
{
    return view_;
}

void WebEngineBrowser::certificateError(QWebEngineCertificateError error)
{
    const QString host = error.url().host();
    const auto known = certificateAnswers().constFind(host);
    if (known != certificateAnswers().constEnd() || !error.isOverridable()) {
        if (known != certificateAnswers().constEnd() && *known && error.isOverridable())
            error.acceptCertificate();
        else
            error.rejectCertificate();
        return;
    }
    // The question waits for the user: it is asked from the event loop, not inside the engine.
    error.defer();
    QMetaObject::invokeMethod(
        this,
        [error, host]() mutable {
            // Another page of the host may have been answered meanwhile.
            auto known = certificateAnswers().constFind(host);
            if (known == certificateAnswers().constEnd()) {
                const bool yes = korvel::host().confirm(
                    QStringLiteral("Сертификат сайта %1 не прошел проверку:\n%2\n\nОткрыть всё равно?")
                        .arg(host, error.description()));
                known = certificateAnswers().insert(host, yes);
            }
            if (*known)
                error.acceptCertificate();
            else
                error.rejectCertificate();
        },
        Qt::QueuedConnection);
}

void WebEngineBrowser::allowScripts(bool on)
{
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
    // Only the program's own page file may show pictures of the web; any other page is as the
    // engine keeps it.
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

void WebEngineBrowser::afterStop(std::function<void()> load)
{
    endUserScriptRun();
    endFragmentLoad();
    asked_.reset();
    redirect_.reset();
    page_->triggerAction(QWebEnginePage::Stop);
    // Asked for at once, a load would take the stopped one's place unreported: the engine, still
    // loading, tells neither the end of the stopped load nor the start of the new one. The new load
    // waits for that end; a later one takes its place.
    nextLoad_ = nullptr;
    if (documentLoading_)
        nextLoad_ = std::move(load);
    else
        load();
}

void WebEngineBrowser::navigationBegins(const QUrl& url, QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
        // Only the program types addresses: the load of the page asked for.
        if (asked_)
            *asked_ = url;
        return;
    case QWebEnginePage::NavigationTypeRedirect:
        // The server's redirect of the load asked for, or a script's replace of the address begun by
        // the page on screen: the request that follows tells which. Until it does, the page asked
        // for keeps the address before, and a page that comes at the new one is not it.
        if (asked_)
            redirect_ = url;
        return;
    case QWebEnginePage::NavigationTypeBackForward:
        historyLoad_ = true;
        asked_.reset();
        QMetaObject::invokeMethod(this, &BrowserView::historyMoved, Qt::QueuedConnection);
        return;
    default:
        // A link, a form, a reload or a page's script: the page that comes is not the one asked for.
        if (std::exchange(asked_, std::nullopt))
            QMetaObject::invokeMethod(this, &BrowserView::loadNotAsked, Qt::QueuedConnection);
        return;
    }
}

void WebEngineBrowser::documentRequested(const QUrl& url, bool programs)
{
    if (!redirect_ || url != *redirect_)
        return;
    redirect_.reset();
    if (!asked_)
        return;
    if (programs) {
        *asked_ = url;
        return;
    }
    // A document's replace of its address: the page that comes is not the one asked for.
    asked_.reset();
    QMetaObject::invokeMethod(this, &BrowserView::loadNotAsked, Qt::QueuedConnection);
}

void WebEngineBrowser::followHistory(bool reportStep)
{
    const QWebEngineHistory* history = page_->history();
    const int index = history->currentItemIndex();
    const int count = history->count();
    // A new page (a link's, a script's) comes right after the one before and ends the history; a
    // replaced one keeps its place. Any other move is a step; a new page of the very address that
    // followed counts as one too, as a step forward there looks the same.
    const bool newPage = index == historyIndex_ + 1 && count == index + 1 && page_->url() != nextInHistory_;
    const bool stepped = index != historyIndex_ && !newPage;
    historyIndex_ = index;
    nextInHistory_ = index + 1 < count ? history->itemAt(index + 1).url() : QUrl();
    if (reportStep && stepped)
        emit historyMoved();
}

void WebEngineBrowser::followPlacesOfOneAddress()
{
    // The engine tells of a step between two places of the same address only by its buttons' state;
    // a step to another document is seen when the engine asks about it.
    if (!asked_ && !historyLoad_ && page_->history()->currentItem().url() == page_->url())
        followHistory(true);
}

void WebEngineBrowser::endFragmentLoad()
{
    if (!fragmentLoading_)
        return;
    fragmentLoading_ = false;
    emit loadingChanged(false);
}

void WebEngineBrowser::load(const QUrl& url)
{
    afterStop([this, url] { startLoad(url); });
}

void WebEngineBrowser::startLoad(const QUrl& url)
{
    allowScripts(true);
    const QUrl target = url.isValid() && !url.isEmpty() ? url : QUrl(QStringLiteral("about:blank"));
    asked_ = target;
    // Within the same document the engine only scrolls, and says nothing of a load: it has ended
    // when the page's address becomes the new one. The page already at that address is not asked
    // again: the engine would take the step while the next load stops it, and leave its history
    // behind the page shown.
    if (target.hasFragment() && target.adjusted(QUrl::RemoveFragment) == page_->url().adjusted(QUrl::RemoveFragment)) {
        fragmentLoading_ = true;
        emit loadingChanged(true);
        if (target == page_->url()) {
            asked_.reset();
            endFragmentLoad();
            return;
        }
    }
    loaded_ = target;
    page_->load(target);
}

void WebEngineBrowser::setHtml(const QString& html, bool scripts)
{
    afterStop([this, html, scripts] { showHtml(html, scripts); });
}

void WebEngineBrowser::showHtml(const QString& html, bool scripts)
{
    allowScripts(scripts);
    asked_ = QUrl();
    if (html.size() <= kDirectHtmlChars) {
        page_->setHtml(html);
        return;
    }
    // A long page goes through a file of its own in the profile's folder, replaced by the next one.
    const QString folder = page_->profile()->persistentStoragePath() + QStringLiteral("/pages");
    QDir().mkpath(folder);
    static int pages = 0;
    const QString path =
        folder + QStringLiteral("/page-%1-%2.html").arg(QCoreApplication::applicationPid()).arg(++pages);
    SafeFileWriter file(path);
    bool written = file.open();
    if (written) {
        file.file().setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The mark makes the engine read the file as UTF-8.
        written = file.write(QByteArray("\xEF\xBB\xBF")) && file.write(html.toUtf8()) && file.commit();
    }
    if (!written) {
        host().message(
            QStringLiteral("Не удалось подготовить страницу для показа (%1): %2").arg(path, file.errorString()));
        // An empty page in its place: the page shown before is not the one asked for.
        page_->setHtml(QString());
        return;
    }
    if (!pageFile_.isEmpty())
        QFile::remove(pageFile_);
    pageFile_ = path;
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    loaded_ = QUrl::fromLocalFile(path);
    page_->load(loaded_);
}

void WebEngineBrowser::stop()
{
    nextLoad_ = nullptr;
    asked_.reset();
    redirect_.reset();
    endFragmentLoad();
    page_->triggerAction(QWebEnginePage::Stop);
}

void WebEngineBrowser::dropNextLoad()
{
    // The load asked for, still waiting for the end of the stopped one, will not come.
    if (std::exchange(nextLoad_, nullptr))
        QMetaObject::invokeMethod(this, &BrowserView::loadNotAsked, Qt::QueuedConnection);
}

void WebEngineBrowser::back()
{
    dropNextLoad();
    // A place the page added at its own address is noted first: the step from it changes no address.
    followPlacesOfOneAddress();
    page_->triggerAction(QWebEnginePage::Back);
}

void WebEngineBrowser::forward()
{
    dropNextLoad();
    followPlacesOfOneAddress();
    page_->triggerAction(QWebEnginePage::Forward);
}

void WebEngineBrowser::reload()
{
    dropNextLoad();
    page_->triggerAction(QWebEnginePage::Reload);
}

QUrl WebEngineBrowser::url() const
{
    return page_->url();
}

namespace {

// An answer of the engine, handed on from the event loop once the engine's callback has returned:
// whatever it starts may wait for the engine again.
template <typename T>
std::function<void(const T&)> fromEventLoop(QObject* context, std::function<void(const T&)> done)
{
    return [context = QPointer<QObject>(context), done = std::move(done)](const T& value) {
        if (context)
            QMetaObject::invokeMethod(context.data(), [done, value] { done(value); }, Qt::QueuedConnection);
    };
}

}  // namespace

void WebEngineBrowser::runScript(const QString& code, ScriptDone done)
{
    page_->runJavaScript(code, QWebEngineScript::ApplicationWorld, fromEventLoop<QVariant>(this, std::move(done)));
}

void WebEngineBrowser::runPageScript(const QString& code, ScriptDone done)
{
    page_->runJavaScript(code, QWebEngineScript::MainWorld, fromEventLoop<QVariant>(this, std::move(done)));
}

void WebEngineBrowser::requestHtml(TextDone done)
{
    page_->toHtml(fromEventLoop<QString>(this, std::move(done)));
}

void WebEngineBrowser::requestText(TextDone done)
{
    page_->toPlainText(fromEventLoop<QString>(this, std::move(done)));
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
