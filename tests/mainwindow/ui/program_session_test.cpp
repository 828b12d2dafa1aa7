#include "mainwindow/ui/csv_options_window.h"
#include "mainwindow/ui/file_commands.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "storage/project_file.h"
#include "workbook/csv_options.h"
#include "workbook/sheets.h"

#include "images/image_download.h"
#include "net/transfer.h"

#include "support/user_input.h"
#include "support/fixture_server.h"
#include "support/recording_host.h"
#include "support/temp_config.h"
#include "support/workbook_writers.h"
#include "support/wait_for.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QRadioButton>
#include <QTabWidget>

#include <atomic>
#include <cstdio>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>

using namespace korvel;

namespace {

// A main window as the program builds it: no sheet until the start-up loading, and its session.
struct Program {
    MainWindow window{nullptr, false};
    ProgramSession* session;
    explicit Program(const QString& commandLineFile = {}) : session(new ProgramSession(window, commandLineFile)) {}
    Sheets& model() { return window.sheetModel(); }
    QStringList tabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window.pageControl()->count(); ++i)
            texts << window.pageControl()->tabText(i);
        return texts;
    }
    template <class T>
    T* control(const char* form, const char* name) const
    {
        QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(form));
        return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
};

struct Session : ::testing::Test {
    TempConfig dir;
    RecordingHost rec;

    void SetUp() override { csvOptions() = CsvOptions(); }
    void writeProject(const QString& items) { dir.writeFile(u"projcache.cproj"_qs, "\xEF\xBB\xBF" + items.toUtf8()); }
    static QString item(const QString& tag, const QString& value)
    {
        return u"<"_qs + tag + u">"_qs + value + u"</"_qs + tag + u">\r\n"_qs;
    }
    bool projectWritten() const { return QFile::exists(dir.path() + u"projcache.cproj"_qs); }
};

TEST_F(Session, StartUpReopensTheProjectFilesWithItsCsvOptionsAndSelectsItsTab)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a1|a2\r\n"), b = dir.writeFile(u"b.csv"_qs, "b1|b2\r\n");
    writeProject(item(u"F3_EDIT1"_qs, u"|"_qs) + item(u"F1_ACTIVETAB"_qs, u"1"_qs)
                 + item(u"F1_FILELIST"_qs, a + u"\r\n"_qs + dir.path() + u"gone.csv\r\n"_qs + b));
    Program p;
    p.session->runStartUp();

    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u"\n"_qs).toStdString();
    EXPECT_FALSE(p.session->fileOpenedFromParamStrMode());
    EXPECT_EQ(p.tabTexts(), (QStringList{a, b}));  // the missing file is skipped silently
    EXPECT_EQ(p.window.pageControl()->currentIndex(), 1);
    EXPECT_EQ(p.model().t_ActiveDataEntryIndex(), 1);
    // Form3's stored load separator was applied before the files were read.
    EXPECT_EQ(p.control<QLineEdit>("Form3", "Edit1")->text(), u"|");
    EXPECT_EQ(p.model().grid(1)->cell(2, 1), u"b2");
}

TEST_F(Session, ACommandLineFileOpensAloneButTheProjectSettingsStillApply)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a\r\n"), cmd = dir.writeFile(u"cmd.csv"_qs, "x|y\r\n");
    writeProject(item(u"F3_EDIT1"_qs, u"|"_qs) + item(u"F1_ACTIVETAB"_qs, u"0"_qs) + item(u"F1_FILELIST"_qs, a));
    Program p(cmd);
    p.session->runStartUp();

    EXPECT_TRUE(p.session->fileOpenedFromParamStrMode());
    EXPECT_EQ(p.tabTexts(), QStringList{cmd});
    EXPECT_EQ(p.model().grid(0)->cell(2, 1), u"y");
    EXPECT_TRUE(rec.messages.isEmpty());
    p.session->runStartUp();  // once only
    EXPECT_EQ(p.tabTexts(), QStringList{cmd});
}

TEST_F(Session, FirstStartIsSilentAndOpensABlankSheet)
{
    Program p;
    p.window.show();
    QCoreApplication::processEvents();  // the first show starts the loading from the event loop
    ASSERT_TRUE(p.session->startUpDone());

    EXPECT_TRUE(rec.messages.isEmpty()) << "no project file yet on the first start";
    EXPECT_EQ(p.tabTexts(), QStringList{u"Unnamed.csv"_qs});
    // The close without changes asks nothing and writes the project file.
    EXPECT_TRUE(p.window.close());
    EXPECT_TRUE(rec.questions.isEmpty());
    EXPECT_TRUE(projectWritten());
    EXPECT_EQ(QFile(dir.path() + u"projcache.cproj"_qs).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

// The update check starts once the start-up loading has ended: its question never comes over the
// loading's progress window, even when the answer would be quick.
TEST_F(Session, TheUpdateQuestionComesAfterTheStartUpLoading)
{
    FixtureServer server(u"web_server.py"_qs);
    ASSERT_GT(server.port(), 0);
    dir.writeFile(u"update.ini"_qs, (u"address="_qs + server.http(u"/file/2099"_qs) + u"\n"_qs).toUtf8());
    // A file large enough that its loading shows its progress.
    Program p(dir.writeFile(u"cmd.csv"_qs, QByteArray("a;b\r\n").repeated(200000)));
    bool pumped = false;
    rec.onPump = [&] {
        // The loading lets events through: time for an answer to arrive and its question to be asked.
        if (!std::exchange(pumped, true))
            waitFor([this] { return !rec.questions.isEmpty(); }, 3000);
    };
    p.window.show();
    QCoreApplication::processEvents();  // the first show starts the loading from the event loop
    ASSERT_TRUE(p.session->startUpDone());
    rec.onPump = nullptr;
    ASSERT_TRUE(pumped) << "the loading let no events through";
    EXPECT_TRUE(rec.questions.isEmpty()) << "asked during the loading";
    EXPECT_TRUE(waitFor([this] { return !rec.questions.isEmpty(); }));
    EXPECT_EQ(rec.questions, QStringList{u"Вышла новая версия (2099)! Хотите ли вы обновить программу?"_qs});
}

// Closing the progress window is the run's stop: the close asks first, and Yes stops the run and
// closes the window once it has ended.
TEST_F(Session, ClosingTheWindowDuringAnImageDownloadAsksStopsItAndThenCloses)
{
    FixtureServer server(u"web_server.py"_qs);
    ASSERT_GT(server.port(), 0);
    Program p;
    p.window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(p.session->startUpDone());
    rec.onPump = [] { QCoreApplication::processEvents(); };
    // An image that arrives at one byte a second.
    p.model().GETActiveStringGrid()->setCell(3, 2, server.http(u"/trickle/10/slow.jpg"_qs));
    ImageDownloadSettings settings;
    settings.folder = dir.path() + u"images"_qs;
    settings.workers = 1;
    ImageDownloadCounters counters;
    const std::atomic<bool> stop{false};
    rec.answers = {Host::Answer::Yes};
    QElapsedTimer clock;
    clock.start();
    qint64 closedAt = -1;
    bool closedAtOnce = true;
    QTimer::singleShot(1500, &p.window, [&] {
        closedAt = clock.elapsed();
        closedAtOnce = p.window.close();
    });
    const ImageDownloadResult r = runImageDownload(p.model(), settings, stop, counters);
    const qint64 runEnd = clock.elapsed();
    rec.onPump = nullptr;
    ASSERT_GE(closedAt, 0);
    EXPECT_EQ(rec.questions, QStringList{kStopSheetRunsToExit});
    EXPECT_FALSE(closedAtOnce);  // the run's sheet must outlive the run
    EXPECT_TRUE(r.stopped);  // unstopped, the image would arrive whole
    QTRY_VERIFY_WITH_TIMEOUT(!p.window.isVisible(), kSharedWaitMs);
    std::printf("main window closed during an image download: run ended %lld ms after the close, window closed "
                "%lld ms after it\n",
                (long long)(runEnd - closedAt), (long long)(clock.elapsed() - closedAt));
    EXPECT_TRUE(projectWritten());
    EXPECT_TRUE(QDir(settings.folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A command that waits for a server with the events running (a picked image's download, an FTP
// test) goes on after the wait and may show a message then: a close meanwhile is refused with a
// word and writes nothing, and the close after the wait goes on as usual.
TEST_F(Session, ClosingWhileACommandWaitsForAnAnswerIsRefusedWithAWord)
{
    Program p;
    p.window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(p.session->startUpDone());
    std::atomic<bool> tried{false};
    bool closed = true;
    runWhilePumping([&tried] {
        while (!tried)
            QThread::msleep(1);
    }, [&] {
        if (!tried)
            closed = p.window.close();
        tried = true;
    });
    EXPECT_FALSE(closed);
    EXPECT_EQ(rec.messages, QStringList{kWaitForAnswerToExit});
    EXPECT_TRUE(rec.questions.isEmpty());
    EXPECT_FALSE(projectWritten());
    EXPECT_TRUE(p.window.isVisible());

    EXPECT_TRUE(p.window.close());
    EXPECT_TRUE(projectWritten());
}

// A file tool's run in its own window, many steps long, each step letting events through.
struct FileToolRunCase {
    const char* name;
    const char* form;
    // Fills the tool's window to run over `source` (100 rows) and returns its run button.
    std::function<QPushButton*(QWidget& form, const QString& source)> prepare;
    // What the run has made so far: parts or results in the window's list.
    const char* list;
    int steps;
};

void PrintTo(const FileToolRunCase& c, std::ostream* out)
{
    *out << c.name;
}

class CloseDuringFileRun : public Session, public ::testing::WithParamInterface<std::tuple<FileToolRunCase, bool>> {};

// Closing the main window while the run goes on asks; Yes stops the run and closes the window once it
// has ended, No lets it run on with the window open.
TEST_P(CloseDuringFileRun, AsksStopsAndThenCloses)
{
    const auto& [c, stop] = GetParam();
    QByteArray rows;
    for (int i = 1; i <= 100; ++i)
        rows += "row" + QByteArray::number(i) + "\r\n";
    const QString source = dir.writeFile(u"source.csv"_qs, rows);
    Program p;
    p.window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(p.session->startUpDone());
    auto* form = p.window.findChild<QWidget*>(QLatin1String(c.form));
    ASSERT_TRUE(form);
    QPushButton* run = c.prepare(*form, source);
    rec.answers.push_back(stop ? Host::Answer::Yes : Host::Answer::No);
    bool tried = false;
    bool closedAtOnce = true;
    rec.onPump = [&] {
        QCoreApplication::processEvents();
        if (!tried) {
            tried = true;
            closedAtOnce = p.window.close();
        }
    };
    QTest::mouseClick(run, Qt::LeftButton);
    rec.onPump = nullptr;
    ASSERT_TRUE(tried);
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ(rec.questions, QStringList{kStopFileRunsToExit});
    const int made = form->findChild<QListWidget*>(QLatin1String(c.list))->count();
    if (stop) {
        EXPECT_LT(made, c.steps);
        QTRY_VERIFY_WITH_TIMEOUT(!p.window.isVisible(), kSharedWaitMs);
    } else {
        EXPECT_EQ(made, c.steps);
        QTest::qWait(200);
        EXPECT_TRUE(p.window.isVisible());
    }
}

const FileToolRunCase kFileToolRuns[] = {
    {"big-file split", "Form10",
     [](QWidget& form, const QString& source) {
         form.findChild<QLineEdit*>(u"Edit1"_qs)->setText(source);
         form.findChild<QSpinBox*>(u"SpinEdit2"_qs)->setValue(0);
         form.findChild<QSpinBox*>(u"SpinEdit1"_qs)->setValue(1);
         return form.findChild<QPushButton*>(u"Button3"_qs);
     },
     "ListBox1", 100},
    {"batch", "Form35",
     [](QWidget& form, const QString& source) {
         auto* files = form.findChild<QListWidget*>(u"ListBox1"_qs);
         for (int i = 0; i < 20; ++i)
             files->addItem(source);
         return form.findChild<QPushButton*>(u"Button1"_qs);
     },
     "ListBox2", 20},
    {"XLSX conversion", "Form9",
     [](QWidget& form, const QString& source) {
         const QString book = QString(source).replace(u".csv"_qs, u".xlsx"_qs);
         EXPECT_TRUE(workbooks::writeXlsx(book, 10, [](int row) {
             return QList<workbooks::XlsxCell>{u"row%1"_qs.arg(row)};
         }));
         auto* books = form.findChild<QListWidget*>(u"ListBox1"_qs);
         for (int i = 0; i < 20; ++i)
             books->addItem(book);
         return form.findChild<QPushButton*>(u"Button1"_qs);
     },
     "ListBox2", 20},
};

INSTANTIATE_TEST_SUITE_P(FileTools, CloseDuringFileRun,
                         ::testing::Combine(::testing::ValuesIn(kFileToolRuns), ::testing::Bool()));

// Two changed sheets: a loaded file (sheet 0) and an unnamed one (sheet 1).
struct ExitQuestions : Session {
    std::unique_ptr<Program> p;
    QString a;

    void SetUp() override
    {
        Session::SetUp();
        a = dir.writeFile(u"a.csv"_qs, "old\r\n");
        writeProject(item(u"F1_FILELIST"_qs, a));
        p = std::make_unique<Program>();
        p->session->runStartUp();
        QFile::remove(dir.path() + u"projcache.cproj"_qs);  // so that a written one shows
        p->model().CreateBlankSheet();
        for (int i : {0, 1}) {
            p->model().grid(i)->setCell(1, 1, u"new"_qs + QString::number(i));
            p->model().markChanged(i);
        }
        p->window.show();
        QCoreApplication::processEvents();
        rec.questions.clear();
    }
    QStringList expectedQuestions(int n) const
    {
        return QStringList{u"Сохранить изменения в открытом файле "_qs + a + u"?"_qs,
                           u"Сохранить изменения в открытом файле Unnamed.csv?"_qs}
            .mid(0, n);
    }
};

TEST_F(ExitQuestions, YesSavesNoSkipsAndTheProgramCloses)
{
    rec.answers = {Host::Answer::Yes, Host::Answer::No};
    EXPECT_TRUE(p->window.close());
    EXPECT_EQ(rec.questions, expectedQuestions(2));
    EXPECT_EQ(dir.readFile(u"a.csv"_qs), "\xEF\xBB\xBF\"new0\"\r\n");
    EXPECT_TRUE(projectWritten());
    EXPECT_FALSE(p->window.isVisible());
}

TEST_F(ExitQuestions, CancelKeepsTheWindowOpenAfterTheFirstSheetWasSaved)
{
    rec.answers = {Host::Answer::Yes, Host::Answer::Cancel};
    EXPECT_FALSE(p->window.close());
    EXPECT_EQ(rec.questions, expectedQuestions(2));
    EXPECT_EQ(dir.readFile(u"a.csv"_qs), "\xEF\xBB\xBF\"new0\"\r\n");
    EXPECT_EQ(p->model().data(0).HasChanges, u"0");
    EXPECT_FALSE(projectWritten());
    EXPECT_TRUE(p->window.isVisible());

    rec.questions.clear();
    rec.answers = {Host::Answer::Cancel};  // the first sheet is saved now: one question
    EXPECT_FALSE(p->window.close());
    EXPECT_EQ(rec.questions, QStringList{expectedQuestions(2)[1]});
}

TEST_F(ExitQuestions, AYesWhoseSaveFailsOrIsCancelledKeepsTheProgramOpen)
{
    rec.answers = {Host::Answer::No, Host::Answer::Yes};
    rec.saveFile.clear();  // the save chooser is cancelled
    EXPECT_FALSE(p->window.close());
    EXPECT_EQ(rec.questions, expectedQuestions(2));
    EXPECT_FALSE(projectWritten());

    rec.answers = {Host::Answer::No, Host::Answer::Yes};
    rec.saveFile = a + u"/under-a-file.csv"_qs;  // cannot be written
    EXPECT_FALSE(p->window.close());
    EXPECT_FALSE(rec.messages.isEmpty());
    EXPECT_FALSE(projectWritten());
    EXPECT_TRUE(p->window.isVisible());
    EXPECT_EQ(dir.readFile(u"a.csv"_qs), "old\r\n");  // "No" left the first file alone
}

TEST_F(Session, OneClosingAsksOncePerChangedSheetAndWritesTheProjectOnce)
{
    Program p;
    p.window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(p.session->startUpDone());
    p.model().grid(0)->setCell(1, 1, u"changed"_qs);
    p.model().markChanged(0);
    QWidget* form3 = p.window.findChild<QWidget*>(u"Form3"_qs);
    ASSERT_NE(form3, nullptr);
    form3->show();  // a tool window open at the close
    QCoreApplication::processEvents();
    QFile::remove(dir.path() + u"projcache.cproj"_qs);

    rec.answers = {Host::Answer::No, Host::Answer::No};
    EXPECT_TRUE(p.window.close());
    EXPECT_EQ(rec.questions, QStringList{u"Сохранить изменения в открытом файле Unnamed.csv?"_qs});
    ASSERT_TRUE(projectWritten());

    // Close events that follow the accepted one (the application's quit closes every window again)
    // neither ask again nor write the project again.
    QFile::remove(dir.path() + u"projcache.cproj"_qs);
    for (int i = 0; i < 2; ++i) {
        QCloseEvent again;
        QCoreApplication::sendEvent(&p.window, &again);
        EXPECT_TRUE(again.isAccepted());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.questions.size(), 1);
    EXPECT_FALSE(projectWritten());

    // Shown again, the window asks again at its next close.
    p.window.show();
    QCoreApplication::processEvents();
    rec.answers = {Host::Answer::Cancel};
    EXPECT_FALSE(p.window.close());
    EXPECT_EQ(rec.questions.size(), 2);
    EXPECT_FALSE(projectWritten());
    form3->hide();
}

TEST_F(ExitQuestions, ClosingDuringARunOnASheetIsRefused)
{
    bool closed = true;
    p->model().changeActiveSheetIf([&](StringGrid&) {
        closed = p->window.close();  // a run pumps events: the user may try to close meanwhile
        return false;
    });
    EXPECT_FALSE(closed);
    EXPECT_TRUE(rec.questions.isEmpty());
    EXPECT_EQ(rec.messages, QStringList{kWaitForSheetRunToExit});  // a run without a stop: the word says why
    EXPECT_TRUE(p->window.isVisible());
}

TEST_F(Session, ProjectFileCarriesForm3AndTheOpenFilesToTheNextRun)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a\r\n"), b = dir.writeFile(u"b.csv"_qs, "b\r\n");
    {
        Program p;
        p.session->runStartUp();
        p.window.loadFiles({a, b});
        p.model().CreateBlankSheet();  // unnamed: counted by the tab index, not listed
        p.model().PageControl1Change(1);
        p.control<QLineEdit>("Form3", "Edit3")->setText(u"\t"_qs);
        p.control<QLineEdit>("Form3", "Edit2")->setText(QString());
        p.control<QRadioButton>("Form3", "RadioButton2")->setChecked(true);
        p.control<QRadioButton>("Form3", "RadioButton5")->setChecked(true);
        p.control<QCheckBox>("Form3", "CheckBox1")->setChecked(true);
        p.control<QCheckBox>("Form3", "CheckBox2")->setChecked(false);
        p.window.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(p.window.close());
    }
    csvOptions() = CsvOptions();
    rec.messages.clear();
    Program p;
    EXPECT_EQ(csvOptions().saveSeparator, u";");  // a new Form3 starts from its defaults
    p.session->runStartUp();

    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(p.tabTexts(), (QStringList{a, b}));
    EXPECT_EQ(p.window.pageControl()->currentIndex(), 1);
    EXPECT_EQ(p.control<QLineEdit>("Form3", "Edit3")->text(), u"\t");
    EXPECT_EQ(p.control<QLineEdit>("Form3", "Edit2")->text(), u"");
    EXPECT_TRUE(p.control<QRadioButton>("Form3", "RadioButton2")->isChecked());
    EXPECT_TRUE(p.control<QRadioButton>("Form3", "RadioButton5")->isChecked());
    EXPECT_TRUE(p.control<QCheckBox>("Form3", "CheckBox1")->isChecked());
    EXPECT_FALSE(p.control<QCheckBox>("Form3", "CheckBox2")->isChecked());
    // The restored controls are the options every reader takes.
    const CsvOptions& o = csvOptions();
    EXPECT_EQ(o.loadEncoding, 2);
    EXPECT_EQ(o.loadContainer, u"");
    EXPECT_EQ(o.saveEncoding, 2);
    EXPECT_EQ(o.saveSeparator, u"\t");
    EXPECT_TRUE(o.saveNumbersBare);
    EXPECT_FALSE(o.writeBom);
}

TEST_F(Session, ProjectMenuItemsSaveAndLoadAChosenFile)
{
    const QString a = dir.writeFile(u"a.csv"_qs, "a\r\n");
    Program p;
    p.session->runStartUp();
    rec.messages.clear();
    p.window.loadFiles({a});
    p.window.show();
    p.control<QLineEdit>("Form3", "Edit4")->setText(u"'"_qs);
    rec.saveFile = dir.path() + u"mine"_qs;
    clickMenuBarItem(p.window, "N44");
    ASSERT_TRUE(QFile::exists(dir.path() + u"mine.cproj"_qs));

    p.control<QLineEdit>("Form3", "Edit4")->setText(u"\""_qs);
    rec.openFiles = {dir.path() + u"mine.cproj"_qs};
    clickMenuBarItem(p.window, "N43");
    EXPECT_EQ(p.control<QLineEdit>("Form3", "Edit4")->text(), u"'");
    // The project's tables are opened in addition to those already open.
    EXPECT_EQ(p.tabTexts(), (QStringList{a, a}));
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(Session, TheUpdateCheckStartsOnShowRepeatsOnTimer1AndAsksOnce)
{
    // The loopback version service answers with a newer version.
    dir.writeFile(u"answer.txt"_qs, "2099");
    QProcess server;
    server.start(u"/usr/bin/python3"_qs, {QStringLiteral(KORVEL_FIXTURES "/update_server.py"), dir.path() + u"answer.txt"_qs});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const int port = QString::fromUtf8(server.readLine()).section(u' ', 1).trimmed().toInt();
    ASSERT_GT(port, 0);
    dir.writeFile(u"update.ini"_qs, "address=http://127.0.0.1:" + QByteArray::number(port) + "/KORVEL/ver7.php\n");
    writeProject(QString());

    Program p;
    auto* timer1 = p.session->findChild<QTimer*>(u"Timer1"_qs);
    ASSERT_NE(timer1, nullptr);
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 900000);
    p.window.show();
    const QString question = u"Вышла новая версия (2099)! Хотите ли вы обновить программу?"_qs;
    QDeadlineTimer deadline(15000);
    while (!rec.questions.contains(question) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(rec.questions, QStringList{question});
    EXPECT_TRUE(p.session->updateCheck()->newVersionNotified());

    // A later check (the next tick) asks nothing.
    QByteArray log = server.readAll();
    p.session->updateCheck()->start();
    while (log.count("GET ") < 2 && !deadline.hasExpired()) {
        server.waitForReadyRead(50);
        log += server.readAll();
    }
    ASSERT_EQ(log.count("GET "), 2);
    QDeadlineTimer settle(300);  // let the answer reach the main thread
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(rec.questions.size(), 1);

    ASSERT_TRUE(p.window.close());  // the checks end with the program
    EXPECT_EQ(p.session->updateCheck(), nullptr);
    EXPECT_FALSE(timer1->isActive());
    server.kill();
    server.waitForFinished();
}

}  // namespace
