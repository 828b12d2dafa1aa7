#include "workbook/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korvel {

QTranslator* installRussianQtTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    // "qt_ru" gathers the catalogues of the Qt modules (qtbase_ru above all).
    if (!translator->load(QStringLiteral("qt_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace korvel
