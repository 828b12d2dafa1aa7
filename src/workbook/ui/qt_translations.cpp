#include "workbook/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korvel {

QList<QTranslator*> installRussianQtTranslations(QCoreApplication& app)
{
    // "qt_ru" gathers the catalogues of the Qt modules (qtbase_ru above all) but not the browser's.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QList<QTranslator*> installed;
    for (const QString& catalogue : {QStringLiteral("qt_ru"), QStringLiteral("qtwebengine_ru")}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(catalogue, folder) && QCoreApplication::installTranslator(translator))
            installed << translator;
        else
            delete translator;
    }
    return installed;
}

}  // namespace korvel
