#include "workbook/ui/qt_translations.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

#include <memory>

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

void removeTranslators(const QList<QTranslator*>& translators)
{
    for (QTranslator* translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// The items of a context menu as it shows them, without their keys.
QStringList itemTexts(const std::unique_ptr<QMenu>& menu)
{
    QStringList texts;
    for (const QAction* item : menu->actions()) {
        if (!item->isSeparator())
            texts << item->text().section(u'\t', 0, 0);
    }
    return texts;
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
    EXPECT_EQ(translators.size(), 3);
    EXPECT_EQ(buttonText(QDialogButtonBox::Yes), u"Да");
    EXPECT_EQ(buttonText(QDialogButtonBox::No), u"Нет");
    EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), u"Отмена");
    EXPECT_EQ(pageMenuBack(), u"Назад");
    removeTranslators(translators);
}

// The context menu of the text editors (QScintilla's own, which has no Russian catalogue) shows the
// words of Qt's own text fields.
TEST(QtTranslations, EditorMenusSpeakAsTextFieldsDo)
{
    QsciScintilla editor;
    EXPECT_EQ(itemTexts(std::unique_ptr<QMenu>(editor.createStandardContextMenu())),
              (QStringList{u"&Undo"_qs, u"&Redo"_qs, u"Cu&t"_qs, u"&Copy"_qs, u"&Paste"_qs, u"Delete"_qs,
                           u"Select All"_qs}));

    const QList<QTranslator*> translators = installRussianQtTranslations(*qApp);
    QLineEdit field;
    const QStringList fieldItems = itemTexts(std::unique_ptr<QMenu>(field.createStandardContextMenu()));
    EXPECT_EQ(fieldItems.first(), u"&Отменить действие");
    EXPECT_EQ(itemTexts(std::unique_ptr<QMenu>(editor.createStandardContextMenu())), fieldItems);
    removeTranslators(translators);
}

}  // namespace
