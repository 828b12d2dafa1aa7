/*
 * progressRunMayStart passes the progress window's visibility to runMayStart, which refuses with a
 * message while a run goes on.
 */
#include "workbook/progress_run.h"

#include "workbook/host.h"

#include <QString>

namespace korvel {

bool progressRunMayStart()
{
    return runMayStart(host().isProgressVisible());
}

bool runMayStart(bool going)
{
    if (!going)
        return true;
    host().message(QStringLiteral("Дождитесь окончания текущей обработки."));
    return false;
}

}  // namespace korvel
