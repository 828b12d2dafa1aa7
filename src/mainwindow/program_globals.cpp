#include "mainwindow/program_globals.h"

#include "mainwindow/update_check.h"

#include <QLocale>

#include <unistd.h>

namespace korvel {

QString programCaption()
{
    return QStringLiteral("KORVEL ") + QLatin1String(t_StrPROgramVersion);
}

QString browserToolsOffWord(bool builtWithBrowser)
{
    const QString off = QStringLiteral("Инструменты встроенного браузера отключены: ");
    if (!builtWithBrowser)
        return off + QStringLiteral("программа собрана без Qt WebEngine.");
    if (!qEnvironmentVariableIsEmpty("KORVEL_NO_BROWSER"))
        return off + QStringLiteral("задана переменная окружения KORVEL_NO_BROWSER.");
    // The browser engine will not start as root with its sandbox on, and takes the whole program down
    // with it: as root the tools are offered only when the sandbox was turned off on purpose.
    const bool sandboxOff = qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") == 1
                            || qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
    if (geteuid() == 0 && !sandboxOff)
        return off + QStringLiteral("программа запущена от имени root, где браузер не работает со своей "
                                    "песочницей. Запустите ее от имени обычного пользователя или с "
                                    "QTWEBENGINE_DISABLE_SANDBOX=1.");
    return {};
}

void useProgramNumberFormat()
{
    // Russian notation has "," as its decimal point; the program's own number writer already uses it.
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}

}  // namespace korvel
