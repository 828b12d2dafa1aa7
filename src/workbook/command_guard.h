#pragma once

#include <QString>

#include <concepts>
#include <functional>
#include <new>
#include <utility>

// What a command the user started does where memory runs out: it says so, and the program goes on.
namespace korvel {

// The words of a command that memory ran short for. The change frames of the sheets leave the table as
// it was before a command; a run keeps the cells it finished.
inline const QString kCommandNeedsMoreMemory =
    QStringLiteral("Недостаточно памяти, чтобы выполнить команду. Таблица не изменена.");
inline const QString kRunNeedsMoreMemory =
    QStringLiteral("Недостаточно памяти, чтобы закончить обработку. Уже обработанные ячейки изменены.");

// Shows `text`; shows nothing when even the message finds no memory. Raises nothing.
void sayOutOfMemory(const QString& text);

// Runs `command`, a command the user started (a key, a click, a menu item, a tool window's button).
// Where memory runs out in it, the user is told (kCommandNeedsMoreMemory) and false is returned; the
// allocation that failed is given back before the message. Raises nothing.
template <typename Command>
bool runUserCommand(Command&& command)
{
    try {
        std::forward<Command>(command)();
        return true;
    } catch (const std::bad_alloc&) {
    }
    sayOutOfMemory(kCommandNeedsMoreMemory);
    return false;
}

// `handler` run through runUserCommand, to connect to a signal: Qt lets no exception pass through its
// event handling, so the slot itself must end every command. Like any slot it takes the signal's
// arguments it can.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)]<typename... Args>(Args&&... args)
               requires std::invocable<const Handler&, Args...>
    { runUserCommand([&] { std::invoke(handler, std::forward<Args>(args)...); }); };
}

// The same for the member function `method` of `object`.
template <typename Object, typename Method>
auto guarded(Object* object, Method method)
{
    return [object, method]<typename... Args>(Args&&... args) requires std::invocable<Method, Object*, Args...>
    { runUserCommand([&] { std::invoke(method, object, std::forward<Args>(args)...); }); };
}

}  // namespace korvel
