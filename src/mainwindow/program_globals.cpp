#include "mainwindow/program_globals.h"

#include "mainwindow/update_check.h"

#include <QLocale>

namespace korvel {

QString programCaption()
{
    return QStringLiteral("KORVEL ") + QLatin1String(t_StrPROgramVersion);
}

bool browserToolsOffered(bool builtWithBrowser)
{
    return builtWithBrowser && qEnvironmentVariableIsEmpty("KORVEL_NO_BROWSER");
}

void useProgramNumberFormat()
{
    // Russian notation has "," as its decimal point; the program's own number writer already uses it.
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}

}  // namespace korvel
