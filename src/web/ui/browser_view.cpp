/*
 * Implements the engine-independent parts of BrowserView: the pointer in page coordinates, program
 * and user script runs, alert routing, the context-menu hook, and a blocking wait for a text
 * answer. A user script run lives in three fields: its number, its token and its closing time.
 * runUserScript opens a run, the script's completion callback moves its closing time closer, and
 * endUserScriptRun closes it. takePageAlert passes the run's token on only while the run is open,
 * and it delivers every taken alert later, through the event loop.
 */
#include "web/ui/browser_view.h"

#include "web/page_messages.h"
#include "workbook/answer_waits.h"

#include <QCursor>
#include <QDateTime>
#include <QPointer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <memory>

namespace korvel {

namespace {

// How long a run stays open while its script has not yet reported its end.
constexpr qint64 kUserScriptLongestRunMs = 60000;

}  // namespace

QPoint BrowserView::mousePointInPage()
{
    const QPoint p = widget()->mapFromGlobal(QCursor::pos());
    const double zoom = zoomFactor() > 0 ? zoomFactor() : 1.0;
    // Widget pixels are divided by the zoom: at zoom 1.5, widget point (300,150) becomes
    // (200,100). A zoom that is not positive counts as 1, so there is no division by zero.
    return QPoint(int(std::lround(p.x() / zoom)), int(std::lround(p.y() / zoom)));
}

void BrowserView::runMessageScript(const QString& code, std::function<void(const QString&)> message)
{
    runScript(collectingScript(code), [message = std::move(message)](const QVariant& result) {
        for (const QString& text : collectedMessages(result))
            message(text);
    });
}

void BrowserView::runUserScript(const QString& code)
{
    // Each run gets a new number. A completion callback whose number is no longer current returns
    // at once, so an older script cannot move the closing time of a newer run.
    const int run = ++userRun_;
    userRunToken_ = newPageToken();
    // A script whose end is never reported (its page went away) keeps its run open only so long.
    userRunEndsAt_ = QDateTime::currentMSecsSinceEpoch() + kUserScriptLongestRunMs;
    runPageScript(userRunScript(code, userRunToken_),
                  [this, guard = QPointer<BrowserView>(this), run](const QVariant&) {
                      // The guard covers a view that was destroyed before the engine reported the
                      // end.
                      if (!guard || run != userRun_)
                          return;
                      userRunEndsAt_ = QDateTime::currentMSecsSinceEpoch() + kUserScriptAfterMs;
                  });
}

bool BrowserView::userScriptRunOpen() const
{
    // userRun_ is 0 until the first run; after endUserScriptRun the closing time is 0, which is
    // always in the past.
    return userRun_ > 0 && QDateTime::currentMSecsSinceEpoch() < userRunEndsAt_;
}

void BrowserView::endUserScriptRun()
{
    // Raising the number makes the completion callback of the closed run stale.
    ++userRun_;
    userRunToken_.clear();
    userRunEndsAt_ = 0;
}

bool BrowserView::takePageAlert(const QString& text, const QString& token)
{
    // With the run closed an empty token is passed, so no alert can be matched to the user's run.
    const RoutedAlert alert = routePageAlert(text, token, userScriptRunOpen() ? userRunToken_ : QString());
    void (BrowserView::*signal)(const QString&) = nullptr;
    switch (alert.route) {
    case AlertRoute::PageDialog:
        return false;
    case AlertRoute::Ignored:
        return true;
    case AlertRoute::Program:
        signal = &BrowserView::tokenMessage;
        break;
    case AlertRoute::UserScript:
        signal = &BrowserView::userScriptMessage;
        break;
    case AlertRoute::UserText:
        signal = &BrowserView::userScriptText;
        break;
    }
    // The engine waits for this alert to return: the windows get it from the event loop.
    QMetaObject::invokeMethod(
        this, [this, signal, text = alert.text] { emit(this->*signal)(text); }, Qt::QueuedConnection);
    // True tells the engine the alert is taken and no dialog is shown.
    return true;
}

bool BrowserView::takeContextMenu(Qt::KeyboardModifiers modifiers)
{
    return contextMenuTaker_ && contextMenuTaker_(modifiers);
}

QString waitForText(const std::function<void(BrowserView::TextDone)>& request, int timeoutMs)
{
    // Each wait has its own slot: a late answer finds its slot closed and is dropped, whatever wait
    // runs now.
    struct Slot {
        bool open = true;
        bool answered = false;
        QString text;
        QEventLoop loop;
    };
    // The request's callback holds only a weak reference. After this function returns the slot is
    // destroyed, so a late answer finds nothing to write into.
    auto slot = std::make_shared<Slot>();
    request([weak = std::weak_ptr<Slot>(slot)](const QString& text) {
        auto s = weak.lock();
        if (!s || !s->open)
            return;
        s->text = text;
        s->answered = true;
        s->loop.quit();
    });
    // The request may answer at once, inside the call above; then no event loop is entered.
    if (!slot->answered) {
        const AnswerWait waiting;
        QTimer timer;
        timer.setSingleShot(true);
        // On timeout the loop quits with answered still false, and the result is "".
        QObject::connect(&timer, &QTimer::timeout, &slot->loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        slot->loop.exec();
    }
    // Closing the slot makes a later call of the callback a no-op.
    slot->open = false;
    return slot->answered ? slot->text : QString();
}

#ifndef KORVEL_HAVE_WEBENGINE
// Without an engine the factory gives null, so callers must handle a missing browser.
BrowserView* createWebEngineBrowser(QWidget*, const QString&)
{
    return nullptr;
}
#endif

}  // namespace korvel
