#include "workbook/progress_run.h"

#include "workbook/host.h"

#include <QString>

namespace korvel {

bool progressRunMayStart()
{
    if (!host().isProgressVisible())
        return true;
    host().message(QStringLiteral("Дождитесь окончания текущей обработки."));
    return false;
}

}  // namespace korvel
