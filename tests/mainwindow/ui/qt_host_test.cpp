#include "mainwindow/ui/qt_host.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace korvel;

namespace {

// Enter in a confirmation answers with its default button: «Нет» unless the caller asks for «Да».
TEST(QtHostConfirm, EnterTakesTheDefaultButton)
{
    struct Case {
        const char* name;
        std::function<bool(Host&)> ask;
        bool answer;
    };
    const Case cases[] = {
        {"plain question", [](Host& h) { return h.confirm(u"Подтверждаете удаление?"_qs); }, false},
        {"default No", [](Host& h) { return h.confirm(u"Подтверждаете удаление?"_qs, Host::Answer::No); }, false},
        {"default Yes", [](Host& h) { return h.confirm(u"Применить?"_qs, Host::Answer::Yes); }, true},
    };
    QtHost qtHost;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool pressed = false;
        QTimer enter;
        QObject::connect(&enter, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                enter.stop();
                pressed = true;
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        enter.start(10);
        EXPECT_EQ(c.ask(qtHost), c.answer);
        EXPECT_TRUE(pressed);
    }
}

}  // namespace
