/*
 * Drives and inspects the X desktop for tests by running the X command-line tools (xdotool, xprop,
 * xwininfo, import) through QProcess and parsing their text output. Widgets become decimal X ids
 * through windowId and windowIdText, and geometry, stacking, map state and WM_STATE come back as
 * parsed numbers or strings. Clicks first wait until the X server has the window where Qt believes
 * it is. desktopSteady repeats a round-trip through the window manager until desktopState gives
 * the same text three rounds in a row. runCommandByUser tries a tool button, then a shortcut, then
 * a menu path, whose clicks come from a timer.
 */
#include "desktop.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace korvel::testing {

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // A timeout after ten seconds, a crash or a nonzero exit gives an empty string. A successful
    // run that prints nothing gives "ok", so emptiness alone means failure.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return out.isEmpty() ? QStringLiteral("ok") : out;
}

QString programOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Unlike xdotool, the exit status is ignored, so a missing tool or a bad id gives empty or
    // partial text, which the parsers below treat as no match.
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

WId windowId(const QWidget* w)
{
    // internalWinId() only tells that a native window exists; the id itself comes from
    // windowHandle(). A widget without either gives 0.
    return w->internalWinId() && w->windowHandle() ? w->windowHandle()->winId() : 0;
}

QList<qulonglong> property(const QString& window, const QString& name)
{
    const QStringList args = window.isEmpty() ? QStringList{u"-root"_qs, name} : QStringList{u"-id"_qs, window, name};
    const QString out = programOutput(u"xprop"_qs, args);
    // Numbers are read only after the first " = " (value lists) or " # " (the "window id # ..."
    // form), so nothing before the separator is parsed. xprop's "not found" reply has neither
    // separator and gives an empty list.
    static const QRegularExpression start(u" = | # "_qs);
    const int equals = out.indexOf(start);
    QList<qulonglong> numbers;
    if (equals < 0)
        return numbers;
    static const QRegularExpression number(u"0x[0-9a-fA-F]+|\\d+"_qs);
    for (const auto& m : number.globalMatch(out.mid(equals + 1)))
        numbers << m.captured().toULongLong(nullptr, 0);
    return numbers;
}

QRect drawnClient(const QWidget* w)
{
    const QString out = programOutput(u"xwininfo"_qs, {u"-id"_qs, windowIdText(w)});
    // Each field reads one xwininfo line such as "Width: 300". A missing line gives 0, so an
    // unknown window yields an empty rect at the origin.
    const auto field = [&out](const char* name) {
        const QRegularExpression re(QLatin1String(name) + u":\\s+(-?\\d+)"_qs);
        return re.match(out).captured(1).toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

QRect drawnFrame(const QWidget* w)
{
    const QList<qulonglong> e = property(windowIdText(w), u"_NET_FRAME_EXTENTS"_qs);
    const QRect inside = drawnClient(w);
    // Before the window manager sets the extents there are not four numbers, so the client rect
    // stands in for the frame.
    if (e.size() != 4)
        return inside;
    // _NET_FRAME_EXTENTS is left, right, top, bottom. Extents 1, 1, 21, 4 around a client at
    // 100,200 sized 300x150 give a frame at 99,179 sized 302x175.
    return inside.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

QString windowIdText(const QWidget* w)
{
    return QString::number(windowId(w));
}

bool shown(const QWidget* w)
{
    // Only IsViewable counts, not IsUnmapped or IsUnviewable.
    return programOutput(u"xwininfo"_qs, {u"-id"_qs, windowIdText(w)}).contains(u"Map State: IsViewable"_qs);
}

bool normalState(const QWidget* w)
{
    return programOutput(u"xprop"_qs, {u"-id"_qs, windowIdText(w), u"WM_STATE"_qs})
        .contains(u"window state: Normal"_qs);
}

QStringList stackingOrder()
{
    QStringList ids;
    // The list holds every client the window manager manages, bottom first. Ids are turned into
    // decimal so they compare equal to windowIdText.
    for (qulonglong window : property(QString(), u"_NET_CLIENT_LIST_STACKING"_qs))
        ids << QString::number(window);
    return ids;
}

bool above(const QWidget* upper, const QWidget* lower)
{
    const QStringList order = stackingOrder();
    const qsizetype below = order.indexOf(windowIdText(lower));
    // A lower window missing from the list gives false, and a missing upper window has index -1,
    // which is never above.
    return below >= 0 && order.indexOf(windowIdText(upper)) > below;
}

QStringList windowsCoveringButtons(const QWidget* w)
{
    const QStringList order = stackingOrder();
    const qsizetype own = order.indexOf(windowIdText(w));
    QStringList covering;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const qsizetype at = other->isVisible() && windowId(other) ? order.indexOf(windowIdText(other)) : -1;
        // Windows without a place in the stack, windows below w and unmapped windows are skipped.
        if (other == w || at < 0 || at < own || !shown(other))
            continue;
        const QRect frame = drawnFrame(other);
        // Only buttons of w's own window are tested, at their middle in screen coordinates against
        // the whole frame, title bar included. Each covering window is listed once by object name.
        for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->window() == w && frame.contains(b->mapToGlobal(b->rect().center()))) {
                covering << other->objectName();
                break;
            }
        }
    }
    return covering;
}

void typeKeys(const QString& keys)
{
    // The result is dropped; a failed key press shows only by its missing effect.
    xdotool({QStringLiteral("key"), keys});
}

QString keyName(const QKeySequence& key)
{
    if (key.isEmpty())
        return {};
    // Only the first combination of a sequence such as "Ctrl+K, Ctrl+C" is named.
    const QKeyCombination combination = key[0];
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // Modifiers are always written in the order ctrl, shift, alt.
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("ctrl");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("shift");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("alt");
    const Qt::Key k = combination.key();
    QString name;
    // Qt's codes for F1..F35, A..Z and 0..9 are contiguous, so an offset gives the name: Key_F1 +
    // 2 gives "F3", and Key_S gives "s".
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35)
        name = QStringLiteral("F%1").arg(k - Qt::Key_F1 + 1);
    else if (k >= Qt::Key_A && k <= Qt::Key_Z)
        name = QChar(u'a' + (k - Qt::Key_A));
    else if (k >= Qt::Key_0 && k <= Qt::Key_9)
        name = QChar(u'0' + (k - Qt::Key_0));
    else {
        // X keysym names: the keypad Enter is KP_Enter, and PageUp and PageDown are Prior and
        // Next.
        static const QHash<int, QString> names{
            {Qt::Key_Escape, u"Escape"_qs}, {Qt::Key_Return, u"Return"_qs},   {Qt::Key_Enter, u"KP_Enter"_qs},
            {Qt::Key_Delete, u"Delete"_qs}, {Qt::Key_Insert, u"Insert"_qs},   {Qt::Key_Backspace, u"BackSpace"_qs},
            {Qt::Key_Tab, u"Tab"_qs},       {Qt::Key_Space, u"space"_qs},     {Qt::Key_Home, u"Home"_qs},
            {Qt::Key_End, u"End"_qs},       {Qt::Key_PageUp, u"Prior"_qs},    {Qt::Key_PageDown, u"Next"_qs},
            {Qt::Key_Up, u"Up"_qs},         {Qt::Key_Down, u"Down"_qs},       {Qt::Key_Left, u"Left"_qs},
            {Qt::Key_Right, u"Right"_qs},   {Qt::Key_Plus, u"plus"_qs},       {Qt::Key_Minus, u"minus"_qs},
            {Qt::Key_Equal, u"equal"_qs},   {Qt::Key_Comma, u"comma"_qs},     {Qt::Key_Period, u"period"_qs},
            {Qt::Key_Slash, u"slash"_qs},   {Qt::Key_Asterisk, u"asterisk"_qs},
        };
        name = names.value(k);
    }
    // A key the table lacks makes the whole result empty, modifiers included, so runCommandByUser
    // falls through to the menu.
    if (name.isEmpty())
        return {};
    parts << name;
    return parts.join(u'+');
}

namespace {

int buttonNumber(Qt::MouseButton button)
{
    // X numbers the buttons left 1, middle 2, right 3; any other Qt button is sent as 1.
    switch (button) {
    case Qt::RightButton: return 3;
    case Qt::MiddleButton: return 2;
    default: return 1;
    }
}

}  // namespace

void clickAt(const QPoint& global, Qt::MouseButton button)
{
    const QString number = QString::number(buttonNumber(button));
    // "mousemove --sync" waits for a motion, which never comes when the pointer is there already.
    if (QCursor::pos() == global) {
        xdotool({QStringLiteral("click"), number});
        return;
    }
    // One xdotool call chains both steps, so the click happens only after --sync saw the pointer
    // arrive.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
             QString::number(global.y()), QStringLiteral("click"), number});
}

void clickWidget(const QWidget* widget, Qt::MouseButton button)
{
    clickWidgetAt(widget, widget->rect().center(), button);
}

void clickWidgetAt(const QWidget* widget, const QPoint& at, Qt::MouseButton button)
{
    const QWidget* window = widget->window();
    const auto drawnWhereQtHasIt = [window] {
        // Compares Qt's top-left mapped to the screen, plus its size, with what xwininfo reports.
        // They differ while the window manager's move or resize has not yet reached Qt.
        return QRect(window->mapToGlobal(QPoint(0, 0)), window->size()) == drawnClient(window);
    };
    // A click before that would land wherever the window was, on whatever is there now.
    if (windowId(window) && !waitFor(drawnWhereQtHasIt)) {
        // After the wait fails, the mismatch is reported as a non-fatal gtest failure and nothing
        // is clicked.
        const QRect qt(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QRect drawn = drawnClient(window);
        ADD_FAILURE() << "not clicked: " << window->objectName().toStdString() << " is drawn at "
                      << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height()
                      << " where Qt has it at " << qt.x() << "," << qt.y() << " " << qt.width() << "x"
                      << qt.height();
        return;
    }
    clickAt(widget->mapToGlobal(at), button);
}

WId activeWindowId()
{
    // An xdotool failure gives an empty string, which toULongLong turns into 0.
    return WId(xdotool({QStringLiteral("getactivewindow")}).toULongLong());
}

QWidget* activeTopLevel()
{
    const WId id = activeWindowId();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Checking windowId(w) first keeps an active id of 0 from matching widgets that have no X
        // window.
        if (windowId(w) && windowId(w) == id)
            return w;
    }
    return nullptr;
}

QWidget* topLevel(const QString& name)
{
    QWidget* hidden = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != name)
            continue;
        if (w->isVisible())
            return w;
        hidden = w;
    }
    // Reached only when no visible widget matched: this is the last hidden one of that name, or
    // nullptr.
    return hidden;
}

void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        // Slices of at most 20 ms with 10 ms sleeps, so the wait lasts at least `ms` and may run
        // one slice over.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

namespace {

QString wmState(const QWidget* w)
{
    static const QRegularExpression state(u"window state: (\\w+)"_qs);
    return state.match(programOutput(u"xprop"_qs, {u"-id"_qs, windowIdText(w), u"WM_STATE"_qs})).captured(1);
}

qulonglong desktopCount()
{
    const QList<qulonglong> count = property(QString(), u"_NET_NUMBER_OF_DESKTOPS"_qs);
    // Anything but exactly one number counts as 0, which windowManagerCaughtUp reads as not ready.
    return count.size() == 1 ? count[0] : 0;
}

// The window manager answers a change of the number of desktops by writing the new number on the
// root window, once it has handled every request that reached it before.
bool windowManagerCaughtUp()
{
    const qulonglong count = desktopCount();
    if (!count)
        return false;
    // With 4 desktops, it asks for 5 and waits to read 5, then asks for 4 and waits to read 4,
    // leaving the count as it was.
    for (const qulonglong next : {count + 1, count}) {
        xdotool({u"set_num_desktops"_qs, QString::number(next)});
        if (!waitFor([next] { return desktopCount() == next; }))
            return false;
    }
    return true;
}

}  // namespace

bool desktopSteady()
{
    QString last;
    int same = 0;
    // Each round flushes events, syncs with the window manager, then flushes again so Qt handles
    // what the window manager just sent before taking the snapshot.
    return waitFor([&] {
        runPostedEvents();
        QCoreApplication::processEvents();
        if (!windowManagerCaughtUp())
            return false;
        QCoreApplication::processEvents();
        const QString now = QString::fromStdString(desktopState());
        // States A, B, B, B give same = 0, 0, 1, 2, so the fourth round succeeds. A round whose
        // catch-up fails leaves `same` as it was.
        same = now == last ? same + 1 : 0;
        last = now;
        return same >= 2;
    });
}

std::string desktopState()
{
    const QStringList order = stackingOrder();
    const WId active = activeWindowId();
    QList<std::pair<qsizetype, QString>> windows;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !windowId(w))
            continue;
        QString state = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        state += u' ' + wmState(w);
        if (windowId(w) == active)
            state += u" (active)"_qs;
        // A window missing from the stacking list gets -1 and sorts below the bottom window.
        windows.append({order.indexOf(windowIdText(w)), state});
    }
    // Pairs sort by stack place, then by label.
    std::sort(windows.begin(), windows.end());
    QStringList states;
    for (const auto& [place, state] : windows)
        states << state;
    return u"from the bottom up: "_qs.append(states.join(u", "_qs)).toStdString();
}

void saveScreenshot(const QString& folder)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = test ? QString::fromStdString(std::string(test->test_suite_name()) + "." + test->name())
                        : QStringLiteral("screen");
    // A '/' in a parameterised test's name would otherwise be read as a folder in the path.
    name.replace(u'/', u'_');
    // execute blocks until import exits; its result is ignored.
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), folder + u'/' + name + QStringLiteral(".png")});
}

namespace {

QToolButton* visibleToolButton(QWidget& mainWindow, const QAction* action)
{
    for (QToolButton* b : mainWindow.findChildren<QToolButton*>()) {
        if (b->defaultAction() == action && b->isVisible() && b->window() == &mainWindow)
            return b;
    }
    return nullptr;
}

// The menus from `menu` down to the one that holds `action`, outermost first; empty when none does.
QList<QMenu*> menuPath(QMenu* menu, const QAction* action)
{
    // Direct items are checked before any submenu is searched. For an action under File > Export
    // the result is {File menu, Export menu}.
    if (menu->actions().contains(const_cast<QAction*>(action)))
        return {menu};
    for (QAction* item : menu->actions()) {
        if (QMenu* sub = item->menu()) {
            QList<QMenu*> path = menuPath(sub, action);
            if (!path.isEmpty()) {
                path.prepend(menu);
                return path;
            }
        }
    }
    return {};
}

// Clicks down `path` (a menu about to open, then its submenus) to `action`. A menu may run an event
// loop of its own (a tool button's drop-down does), so the clicks come from a timer that fires in
// whatever loop is running.
void clickDownMenus(const QList<QMenu*>& path, QAction* action)
{
    auto* timer = new QTimer;
    // The lambdas are copies whose captures cannot change, so the shared counters live behind
    // pointers.
    auto step = std::make_shared<qsizetype>(0);
    auto deadline = std::make_shared<QDeadlineTimer>(15000);
    auto done = std::make_shared<bool>(false);
    auto finish = [timer, done] {
        *done = true;
        timer->stop();
        timer->deleteLater();
    };
    QObject::connect(timer, &QTimer::timeout, [=] {
        QMenu* menu = path[*step];
        if (deadline->hasExpired())
            return finish();
        // Until the menu opens, ticks retry every 50 ms up to the 15 s deadline.
        if (!menu->isVisible())
            return;
        // Each menu is clicked on the item that opens the next menu of the path, and the last menu
        // on `action` itself.
        QAction* item = *step + 1 < path.size() ? path[*step + 1]->menuAction() : action;
        clickWidgetAt(menu, menu->actionGeometry(item).center());
        if (++*step == path.size())
            finish();
    });
    timer->start(50);
    // Because the 20 s wait outlasts the 15 s deadline, the timer has stopped by the time this
    // returns.
    waitFor([done] { return *done; }, 20000);
}

// Opens the menu that holds `action` from the menu bar or from a tool button's drop-down, and clicks it.
bool clickMenuItem(QWidget& mainWindow, QAction* action)
{
    // The menu bar is searched before tool-button drop-downs, and the first top menu whose tree
    // holds the action is used.
    if (auto* bar = mainWindow.findChild<QMenuBar*>()) {
        for (QAction* top : bar->actions()) {
            const QList<QMenu*> path = top->menu() ? menuPath(top->menu(), action) : QList<QMenu*>();
            if (path.isEmpty())
                continue;
            clickWidgetAt(bar, bar->actionGeometry(top).center());
            clickDownMenus(path, action);
            // True means the clicks were attempted, not that the action ran.
            return true;
        }
    }
    for (QToolButton* button : mainWindow.findChildren<QToolButton*>()) {
        const QList<QMenu*> path = button->menu() && button->isVisible() && button->window() == &mainWindow
                                       ? menuPath(button->menu(), action)
                                       : QList<QMenu*>();
        if (path.isEmpty())
            continue;
        // A split button drops its menu down from the arrow at its right edge.
        const QPoint at = button->popupMode() == QToolButton::MenuButtonPopup
                              ? QPoint(button->width() - 4, button->height() / 2)
                              : button->rect().center();
        clickWidgetAt(button, at);
        clickDownMenus(path, action);
        return true;
    }
    return false;
}

}  // namespace

void runCommandByUser(QWidget& mainWindow, QAction* action)
{
    // A key is typed only when keyName can name it.
    if (QToolButton* button = visibleToolButton(mainWindow, action))
        clickWidget(button);
    else if (!keyName(action->shortcut()).isEmpty())
        typeKeys(keyName(action->shortcut()));
    else if (!clickMenuItem(mainWindow, action))
        ADD_FAILURE() << "no tool button, key or menu item runs " << action->objectName().toStdString();
    // Gives the command's effects 100 ms of events before the caller checks them.
    settle(100);
}

}  // namespace korvel::testing
