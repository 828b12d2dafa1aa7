#include "workbook/ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

using namespace korvel;

namespace {

QString buttonText(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    return box.button(which)->text().remove(u'&');
}

// The browser's page menu item "Back" as the menu shows it.
QString pageMenuBack()
{
    return QCoreApplication::translate("RenderViewContextMenuQt", "Back");
}

// The standard buttons (the exit question's above all) and the browser's page menu speak Russian
// whatever the locale, from the catalogues where qt6-translations-l10n puts them.
TEST(QtTranslations, StandardButtonsAndThePageMenuAreRussian)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* file : {"qt_ru.qm", "qtwebengine_ru.qm"})
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + QLatin1String(file)))
            << file << " is not in " << folder.toStdString();
    EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), u"Cancel");
    EXPECT_EQ(pageMenuBack(), u"Back");

    const QList<QTranslator*> translators = installRussianQtTranslations(*qApp);
    EXPECT_EQ(translators.size(), 2);
    EXPECT_EQ(buttonText(QDialogButtonBox::Yes), u"Да");
    EXPECT_EQ(buttonText(QDialogButtonBox::No), u"Нет");
    EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), u"Отмена");
    EXPECT_EQ(pageMenuBack(), u"Назад");
    for (QTranslator* translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace
