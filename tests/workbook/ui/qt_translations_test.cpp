#include "workbook/ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

using namespace korvel;

namespace {

QString buttonText(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    return box.button(which)->text().remove(u'&');
}

// The standard buttons (the exit question's above all) speak Russian whatever the locale.
TEST(QtTranslations, StandardButtonsAreRussian)
{
    EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), u"Cancel");
    QTranslator* translator = installRussianQtTranslations(*qApp);
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(buttonText(QDialogButtonBox::Yes), u"Да");
    EXPECT_EQ(buttonText(QDialogButtonBox::No), u"Нет");
    EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), u"Отмена");
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

}  // namespace
