/*
 * Shows a message, swallowing any out-of-memory failure of the message itself.
 */
#include "workbook/command_guard.h"

#include "workbook/host.h"

namespace korvel {

void sayOutOfMemory(const QString& text)
{
    try {
        host().message(text);
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace korvel
