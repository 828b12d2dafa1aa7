#include "mainwindow/ui/qt_host.h"
#include "workbook/ui/qt_translations.h"

#include "support/printers.h"
#include "support/temp_config.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QHeaderView>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <functional>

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

// What a chooser's list shows for each entry of its folder: size, type and date, by name; and the
// texts among them that its columns cut short, or that lie outside its list.
struct Listed {
    QMap<QString, QStringList> details;
    QStringList squeezed;
};

// A text that a column of `view` cuts short (the view leaves QCommonStyle's item margin each side), or
// whose column reaches past the list's right edge.
bool squeezed(const QTreeView& view, int column, const QString& text)
{
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const int right = view.header()->sectionViewportPosition(column) + view.columnWidth(column);
    return view.fontMetrics().horizontalAdvance(text) + margins > view.columnWidth(column) ||
           right > view.viewport()->width();
}

// Waits for the chooser that `choose` opens to list `names`, takes what its list shows for them, and
// cancels it.
Listed listedBy(const std::function<void()>& choose, const QStringList& names)
{
    Listed listed;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        look.stop();
        const auto* view = dialog->findChild<QTreeView*>(u"treeView"_qs);
        const auto row = [view](const QString& name) {
            const QAbstractItemModel* model = view->model();
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                if (model->index(r, 0, view->rootIndex()).data().toString() == name)
                    return r;
            }
            return -1;
        };
        if (view && waitFor([&] {
                return std::all_of(names.begin(), names.end(), [&](const QString& n) { return row(n) >= 0; });
            })) {
            for (const QString& name : names) {
                for (int column = 1; column <= 3; ++column) {
                    const QString text = view->model()->index(row(name), column, view->rootIndex()).data().toString();
                    listed.details[name] << text;
                    if (squeezed(*view, column, text))
                        listed.squeezed << text;
                }
            }
        }
        dialog->reject();
    });
    look.start(10);
    choose();
    return listed;
}

// Where Qt keeps what its file dialogs last looked like, read by each new dialog and written when it
// closes.
QString qtDialogSettings()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/QtProject.conf"_qs;
}

// The open, save and folder choosers list a folder's type, a file's size and the dates in Russian
// whatever the system locale: Qt's dialog writes sizes and dates as the system locale does and its
// Russian catalogue has no word for a folder. Each shows them whole, every column in sight, at Qt's
// default layout and after a layout Qt saved: with narrow columns, or with names wider than the screen.
TEST(QtHostChoosers, ListSizesTypesAndDatesInRussian)
{
    TempConfig dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"sub"_qs));
    dir.writeFile(u"a.csv"_qs, "12345");
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(dir.path());  // where the open choosers start
    const QList<QTranslator*> translators = installRussianQtTranslations(*qApp);
    const auto restore = qScopeGuard([&] {
        for (QTranslator* translator : translators) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QDir::setCurrent(previousFolder);
        QFile::remove(qtDialogSettings());
    });
    // Layouts Qt saved, in tests/fixtures/file_dialog_layouts; none at first.
    const char* const layouts[] = {nullptr, "narrow_columns.conf", "names_wider_than_a_screen.conf"};
    QtHost qtHost;
    const QString filter = u"CSV Files (*.csv)"_qs;
    const struct {
        const char* name;
        std::function<void()> choose;
        bool listsFiles;
    } choosers[] = {
        {"open", [&] { qtHost.chooseOpenFile(u"Открыть"_qs, filter); }, true},
        {"open several", [&] { qtHost.chooseOpenFiles(u"Открыть"_qs, filter); }, true},
        {"save", [&] { qtHost.chooseSaveFile(u"Сохранить"_qs, filter, dir.path() + u"x.csv"_qs, u"csv"_qs); }, true},
        {"folder", [&] { qtHost.chooseFolder(u"Папка"_qs, dir.path()); }, false},
    };
    const QRegularExpression russianDate(u"^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"_qs);
    for (const char* layout : layouts) {
        QByteArray saved;
        if (layout) {
            QFile file(QStringLiteral(KORVEL_FIXTURES "/file_dialog_layouts/") + QLatin1String(layout));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << layout;
            saved = file.readAll();
        }
        for (const auto& chooser : choosers) {
            SCOPED_TRACE(std::string(layout ? layout : "no saved layout") + ", " + chooser.name);
            QFile::remove(qtDialogSettings());
            if (layout) {
                QFile settings(qtDialogSettings());
                ASSERT_TRUE(settings.open(QIODevice::WriteOnly) && settings.write(saved) == saved.size());
            }
            const QStringList names = chooser.listsFiles ? QStringList{u"sub"_qs, u"a.csv"_qs} : QStringList{u"sub"_qs};
            const Listed listed = listedBy(chooser.choose, names);
            ASSERT_EQ(listed.details.size(), names.size()) << "the chooser did not list the folder";
            EXPECT_TRUE(listed.squeezed.isEmpty()) << listed.squeezed.join(u", "_qs).toStdString();
            const QStringList folder = listed.details[u"sub"_qs];
            EXPECT_EQ(folder[1], u"Папка"_qs);
            EXPECT_TRUE(russianDate.match(folder[2]).hasMatch()) << folder[2].toStdString();
            if (chooser.listsFiles) {
                const QStringList file = listed.details[u"a.csv"_qs];
                EXPECT_TRUE(file[0].startsWith(u"5 байт")) << file[0].toStdString();
                EXPECT_TRUE(russianDate.match(file[2]).hasMatch()) << file[2].toStdString();
            }
        }
    }
}

}  // namespace
