/*
 * Exercises saving and loading of the project file and the options file through the settings
 * registry and a table of sheet callbacks. FakeWindows keeps each bound tag's value in a hash and
 * records the order in which values are applied. FakeSheets stands in for the main window's tabs
 * and installs its callback table globally for as long as it lives. ProjectFileFixture owns the
 * folder that holds projcache.cproj and main_options.cmain, a RecordingHost whose messages, dialog
 * answers and chosen files the tests set or check, and both fakes. Each test binds values, calls a
 * save or load entry point, then compares the bytes on disk, the restored values, the files
 * reopened and the messages.
 */
#include "storage/project_file.h"
#include "storage/settings_registry.h"
#include "storage/settings_tags.h"

#include "support/file_size_limit.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>

using namespace korvel;

namespace {

// Controls of fake windows: each bound tag keeps its value in `values`; a radio group with no button
// checked is the value "" and writes no item.
struct FakeWindows {
    // Every binding made by bind names this object as its owner, so the bindings leave the
    // registry when the fixture is destroyed, as the registry's owner test shows; the next test
    // starts with none of them.
    QObject owner;
    // Holds the current value of each bound tag in stored form; the lambdas below read and write
    // it through operator[].
    QHash<QString, QString> values;
    QStringList applied;  // tags in the order they were applied

    // Sets the starting value, then binds a reader and an applier that both go through `values`.
    // The lambdas capture `this`, so the struct must stay where it is while its bindings live.
    void bind(const QString& tag, SettingKind kind, const QString& value)
    {
        values[tag] = value;
        settingsRegistry().bind(
            tag,
            {kind,
             [this, tag, kind]() -> std::optional<QString> {
                 // An unchecked radio group reads as no value at all, and the save writes no item
                 // for it; RoundTripRestoresEveryValueAndReopensTables relies on this for F9_RB1.
                 if (kind == SettingKind::Radio && values[tag].isEmpty())
                     return std::nullopt;
                 return values[tag];
             },
             [this, tag](const QString& v) {
                 values[tag] = v;
                 // Recording the tag here lets a test compare the order in which items were
                 // applied with the load order.
                 applied << tag;
             }},
            &owner);
    }
};

// The sheets of a fake main window: a list of (file, open) entries, tabs for the open ones.
struct FakeSheets {
    // Each entry is a file name and whether its sheet is open; an empty name is an unnamed sheet.
    QList<ProjectSheets::SheetFile> files;
    // No tab is active until a test sets one or openInNewSheet runs.
    int active = -1;
    // Returned by fileOpenedFromParamStrMode; when true, a project load applies the settings but
    // reopens no tables.
    bool paramStrMode = false;
    // Names passed to openInNewSheet, in call order, so a test can see which files a load
    // reopened.
    QStringList opened;
    // The callback table handed to the code under test; its lambdas capture `this`, so the object
    // must not be copied or moved.
    ProjectSheets api;

    FakeSheets()
    {
        api.sheets = [this] { return files; };
        api.activeTabIndex = [this] { return active; };
        // Only open entries count as tabs, so a closed entry in `files` shifts no tab index.
        api.tabCount = [this] {
            return int(std::count_if(files.begin(), files.end(), [](const auto& s) { return s.IsOpen; }));
        };
        // Acts like a new tab at the end: the file is appended as open and made active. From one
        // blank sheet, opening a file gives two tabs and active 1.
        api.openInNewSheet = [this](const QString& name) {
            opened << name;
            files.append({name, true});
            active = api.tabCount() - 1;
        };
        api.activateTab = [this](int i) { active = i; };
        api.fileOpenedFromParamStrMode = [this] { return paramStrMode; };
        // Installed globally for the fixture's lifetime; the destructor clears it so that no later
        // call reaches a destroyed object.
        setProjectSheets(&api);
    }
    ~FakeSheets() { setProjectSheets(nullptr); }
};

struct ProjectFileFixture : ::testing::Test {
    TempConfig dir;
    RecordingHost rec;
    FakeWindows windows;
    // Declared last, so it is destroyed first: the global sheets table is cleared before the
    // windows' bindings and the folder go.
    FakeSheets sheets;

    // Binds one tag of each kind, with values that stress the format: an empty text, a multi-line
    // text holding '|' and CRLF, a negative integer, a two-entry list, a checked radio group and a
    // group with no button checked.
    void bindSome()
    {
        windows.bind(u"F3_EDIT1"_qs, SettingKind::Text, u";"_qs);
        windows.bind(u"F12_MEMO2"_qs, SettingKind::Text, u"a|b\r\nc|d"_qs);
        windows.bind(u"F12_MEMO9"_qs, SettingKind::Text, u""_qs);
        windows.bind(u"F10_SPIN1"_qs, SettingKind::Integer, u"-5"_qs);
        windows.bind(u"F3_CB2"_qs, SettingKind::Flag, u"1"_qs);
        windows.bind(u"F2_LB1"_qs, SettingKind::List, listToSettingValue({u"x.csv"_qs, u"y.csv"_qs}));
        windows.bind(u"F3_RB1"_qs, SettingKind::Radio, u"3"_qs);
        windows.bind(u"F9_RB1"_qs, SettingKind::Radio, u""_qs);  // no button checked
    }
};

TEST_F(ProjectFileFixture, WritesBoundItemsInSaveOrderWithBomAndCrLf)
{
    bindSome();
    const QString a = dir.writeFile(u"a.csv"_qs, "1");
    // Four sheets: an open named file that exists, an unnamed sheet, a closed sheet and an open
    // sheet whose file is absent. The expected file list keeps the first and the last, so the save
    // neither checks that a file exists nor lists closed or unnamed sheets.
    sheets.files = {{a, true}, {u""_qs, true}, {u"/closed.csv"_qs, false}, {u"/gone.csv"_qs, true}};
    // Stored as given: the expected file holds 1 even though the unnamed sheet sits at that index.
    sheets.active = 1;
    // The name carries surrounding spaces and a CRLF, yet the file is read back as
    // projcache.cproj, so the save trims them before it writes.
    ASSERT_TRUE(SavePROjectToAFile(u"  "_qs + projectCacheFile() + u"\r\n"_qs));
    EXPECT_TRUE(rec.messages.isEmpty());

    // Items come in save order, not in bind order: F12_MEMO2 and F12_MEMO9 first, F10_SPIN1 last
    // of the bound ones, then the active tab and the file list. F9_RB1 has no item and no unbound
    // tag appears. The list value ends with its own CRLF before its closing tag, while the file
    // list's entries are joined with no trailing break.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "<F12_MEMO2>a|b\r\nc|d</F12_MEMO2>\r\n"
                                "<F12_MEMO9></F12_MEMO9>\r\n"
                                "<F2_LB1>x.csv\r\ny.csv\r\n</F2_LB1>\r\n"
                                "<F3_EDIT1>;</F3_EDIT1>\r\n"
                                "<F3_CB2>1</F3_CB2>\r\n"
                                "<F3_RB1>3</F3_RB1>\r\n"
                                "<F10_SPIN1>-5</F10_SPIN1>\r\n"
                                "<F1_ACTIVETAB>1</F1_ACTIVETAB>\r\n"
                                "<F1_FILELIST>" + a.toUtf8() + "\r\n/gone.csv</F1_FILELIST>\r\n";
    const QByteArray written = dir.readFile(u"projcache.cproj"_qs);
    // The comparison below is done as text so that a failure is readable; this check pins the
    // three leading bytes on their own.
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(expected));
    // The file must carry no group or other permission bits, while its owner can still write it.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(projectCacheFile()) & others, QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(projectCacheFile()) & QFile::WriteOwner);
}

TEST_F(ProjectFileFixture, RoundTripRestoresEveryValueAndReopensTables)
{
    bindSome();
    const QString a = dir.writeFile(u"a.csv"_qs, "1");
    const QString c = dir.writeFile(u"c.csv"_qs, "3");
    // An unnamed sheet, a, a file removed before loading, and c; active 3 is c's index in this
    // row.
    sheets.files = {{u""_qs, true}, {a, true}, {dir.path() + u"deleted.csv"_qs, true}, {c, true}};
    sheets.active = 3;
    ASSERT_TRUE(SavePROjectToAFile(projectCacheFile()));
    // A snapshot, so the load's result can be compared after every value has been overwritten.
    const QHash<QString, QString> saved = windows.values;
    for (auto it = windows.values.begin(); it != windows.values.end(); ++it)
        it.value() = u"changed"_qs;
    // Deleted after the save, so the load meets a listed file that no longer exists.
    QFile::remove(dir.path() + u"deleted.csv"_qs);

    sheets.files = {{u""_qs, true}};  // the next start: one blank sheet
    sheets.active = 0;
    ASSERT_TRUE(LoadPROjectFromAFile(projectCacheFile()));
    EXPECT_TRUE(rec.messages.isEmpty());
    QHash<QString, QString> expected = saved;
    expected[u"F9_RB1"_qs] = u"changed"_qs;  // no item was written for the unchecked group
    EXPECT_EQ(windows.values, expected);
    // Lists before their selections, the CSV options before the tables: the load order, not the file's.
    EXPECT_EQ(windows.applied.indexOf(u"F12_MEMO2"_qs), 0);
    EXPECT_LT(windows.applied.indexOf(u"F3_EDIT1"_qs), windows.applied.indexOf(u"F3_CB2"_qs));
    // The deleted file is skipped; the stored index 3 counts the tabs of the new row.
    EXPECT_EQ(sheets.opened, (QStringList{a, c}));
    EXPECT_EQ(sheets.active, 0);  // 3 tabs now: index 3 does not exist, so the first tab
}

TEST_F(ProjectFileFixture, StoredTabSelectedAndCommandLineFileReopensNothing)
{
    windows.bind(u"F3_EDIT1"_qs, SettingKind::Text, u","_qs);
    const QString a = dir.writeFile(u"a.csv"_qs, "1");
    const QString b = dir.writeFile(u"b.csv"_qs, "2");
    // A hand-written file with no BOM must load the same way; it lists a and b and selects the
    // second tab.
    const QString text = u"<F3_EDIT1>|</F3_EDIT1>\r\n<F1_ACTIVETAB>1</F1_ACTIVETAB>\r\n<F1_FILELIST>"_qs + a
                         + u"\r\n"_qs + b + u"</F1_FILELIST>\r\n"_qs;
    const QString file = dir.writeFile(u"p.cproj"_qs, text.toUtf8());

    ASSERT_TRUE(LoadPROjectFromAFile(file));
    // No sheets existed before the load, so a and b become the only tabs and the stored index 1
    // selects b.
    EXPECT_EQ(sheets.opened, (QStringList{a, b}));
    EXPECT_EQ(sheets.active, 1);

    sheets.opened.clear();
    // With the program started on a file, the same load must still apply the settings, reopen
    // nothing and report kProjectTablesNotReopened once.
    sheets.paramStrMode = true;
    // Puts the old separator back so that a second apply of '|' is visible.
    windows.values[u"F3_EDIT1"_qs] = u","_qs;
    ASSERT_TRUE(LoadPROjectFromAFile(file));
    EXPECT_TRUE(sheets.opened.isEmpty());
    EXPECT_EQ(windows.values[u"F3_EDIT1"_qs], u"|");  // the settings still apply
    EXPECT_EQ(rec.messages, QStringList{kProjectTablesNotReopened});

    // At start-up the run started with a file is expected to leave them closed: no word.
    rec.messages.clear();
    // loadProjectAtStartUp reads projcache.cproj; paramStrMode is still true at this point.
    dir.writeFile(u"projcache.cproj"_qs, text.toUtf8());
    ASSERT_TRUE(loadProjectAtStartUp());
    EXPECT_TRUE(sheets.opened.isEmpty());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(ProjectFileFixture, ValueHoldingAnotherItemsTagsCannotCorruptIt)
{
    // F12_MEMO2, which is written before F12_MEMO9, holds a whole F12_MEMO9 item inside its value;
    // the load must still give each tag its own value back.
    windows.bind(u"F12_MEMO2"_qs, SettingKind::Text, u"find <F12_MEMO9>|x</F12_MEMO9>"_qs);
    windows.bind(u"F12_MEMO9"_qs, SettingKind::Text, u"nine"_qs);
    ASSERT_TRUE(SavePROjectToAFile(projectCacheFile()));
    // Both values are cleared so that only the load can restore them.
    windows.values[u"F12_MEMO2"_qs] = windows.values[u"F12_MEMO9"_qs] = QString();
    ASSERT_TRUE(LoadPROjectFromAFile(projectCacheFile()));
    EXPECT_EQ(windows.values[u"F12_MEMO2"_qs], u"find <F12_MEMO9>|x</F12_MEMO9>");
    EXPECT_EQ(windows.values[u"F12_MEMO9"_qs], u"nine");
}

TEST_F(ProjectFileFixture, LineBreaksOfAHandEditedFileComeBackAsCrLf)
{
    windows.bind(u"F12_MEMO2"_qs, SettingKind::Text, QString());
    // A lone LF, a lone CR, an LF after the item and no BOM: "a\nb\rc" must come back as
    // "a\r\nb\r\nc".
    const QString file = dir.writeFile(u"p.cproj"_qs, "<F12_MEMO2>a\nb\rc</F12_MEMO2>\n");
    ASSERT_TRUE(LoadPROjectFromAFile(file));
    EXPECT_EQ(windows.values[u"F12_MEMO2"_qs], u"a\r\nb\r\nc");
}

TEST_F(ProjectFileFixture, MissingFileIsSilentAtStartUpOnlyAndNeedsNoBackup)
{
    windows.bind(u"F3_EDIT1"_qs, SettingKind::Text, u";"_qs);
    // The first start: no project file yet, nothing to say.
    EXPECT_FALSE(loadProjectAtStartUp());
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_TRUE(sheets.opened.isEmpty());
    // Asked for by name, a missing file is reported, in Russian.
    EXPECT_FALSE(LoadPROjectFromAFile(dir.path() + u"gone.cproj"_qs));
    ASSERT_EQ(rec.messages.size(), 1);
    // The message names the path, gives "file not found" as the reason and says that the settings
    // were not changed.
    EXPECT_EQ(rec.messages[0], u"Не удалось загрузить файл проекта "_qs + dir.path() + u"gone.cproj (файл не найден)! Настройки не изменены."_qs);

    // The shutdown save then creates the cache file; since no damaged file was seen, no .bak is
    // made.
    ASSERT_TRUE(saveProjectAtShutDown());
    EXPECT_TRUE(QFile::exists(projectCacheFile()));
    EXPECT_FALSE(QFile::exists(projectCacheFile() + u".bak"_qs));
}

TEST_F(ProjectFileFixture, DamagedFileIsKeptAsBackupAtShutDown)
{
    windows.bind(u"F3_EDIT1"_qs, SettingKind::Text, u";"_qs);
    // A proper BOM followed by a value whose bytes are not valid UTF-8.
    const QByteArray damaged = "\xEF\xBB\xBF<F3_EDIT1>\xFF\xFE</F3_EDIT1>\r\n";
    dir.writeFile(u"projcache.cproj"_qs, damaged);
    // Unlike a missing file, a damaged file is reported even at start-up.
    EXPECT_FALSE(loadProjectAtStartUp());
    ASSERT_EQ(rec.messages.size(), 1);
    // The message says that the default settings are used and that the old file will be saved as
    // projcache.cproj.bak.
    EXPECT_EQ(rec.messages[0], u"Не удалось загрузить файл проекта "_qs + projectCacheFile()
                                   + u" (файл не в кодировке UTF-8)! Используются настройки по умолчанию; прежний файл "
                                     "будет сохранён как "_qs
                                   + projectCacheFile() + u".bak."_qs);
    // Nothing from the damaged file is applied, so the bound value stays at ';'.
    EXPECT_EQ(windows.values[u"F3_EDIT1"_qs], u";");

    // The shutdown save first keeps the damaged bytes unchanged as .bak, without the
    // read-for-others bit, and then writes the current values.
    ASSERT_TRUE(saveProjectAtShutDown());
    EXPECT_EQ(dir.readFile(u"projcache.cproj.bak"_qs), damaged);
    EXPECT_EQ(QFile::permissions(projectCacheFile() + u".bak"_qs) & QFile::ReadOther, 0);
    EXPECT_TRUE(dir.readFile(u"projcache.cproj"_qs).contains("<F3_EDIT1>;</F3_EDIT1>"));
}

TEST_F(ProjectFileFixture, SaveFailureReportsAndReturnsFalse)
{
    // A folder path that does not exist, so the file cannot be opened.
    const QString file = dir.path() + u"no/such/folder/p.cproj"_qs;
    EXPECT_FALSE(SavePROjectToAFile(file));
    ASSERT_EQ(rec.messages.size(), 1);
    // Only the frame of the message is fixed: the prefix, the path, then a reason in parentheses
    // ending with ")!". The wording of the reason is not pinned.
    EXPECT_TRUE(rec.messages[0].startsWith(u"Не удалось сохранить файл проекта "_qs + file + u" ("_qs));
    EXPECT_TRUE(rec.messages[0].endsWith(u")!"));
}

TEST_F(ProjectFileFixture, OptionsFileCarriesOnlyItsTags)
{
    windows.bind(u"F34_SE1"_qs, SettingKind::Text, u"snippet 1\r\nsnippet 2"_qs);
    windows.bind(u"F28_TB1"_qs, SettingKind::Flag, u"0"_qs);
    // Bound but not an options tag, so it must not appear in main_options.cmain.
    windows.bind(u"F3_EDIT1"_qs, SettingKind::Text, u";"_qs);  // a project tag
    LoadPROgramOptions();  // no file yet: silent, nothing changes
    EXPECT_EQ(windows.values[u"F34_SE1"_qs], u"snippet 1\r\nsnippet 2");

    SavePROgramOptions();
    // Only the two options tags are written, F34_SE1 before F28_TB1, with a BOM and CRLF as in the
    // project file.
    EXPECT_EQ(dir.readFile(u"main_options.cmain"_qs),
              QByteArray("\xEF\xBB\xBF<F34_SE1>snippet 1\r\nsnippet 2</F34_SE1>\r\n<F28_TB1>0</F28_TB1>\r\n"));
    // Cleared so that the reload shows the file restoring it.
    windows.values[u"F34_SE1"_qs] = QString();
    LoadPROgramOptions();
    EXPECT_EQ(windows.values[u"F34_SE1"_qs], u"snippet 1\r\nsnippet 2");

    // None of the options calls reported anything, the load of an absent file included.
    EXPECT_TRUE(rec.messages.isEmpty());
}

// A damaged options file is reported, not applied, and kept as "main_options.cmain.bak" before the
// exit writes a new one; the next start reads the new one without a word.
TEST_F(ProjectFileFixture, DamagedOptionsFileIsReportedAndKeptAsBackup)
{
    // A sound options file; each case below damages a copy of it.
    const QByteArray whole = "\xEF\xBB\xBF<F34_SE1>snippet 1\r\nsnippet 2</F34_SE1>\r\n<F28_TB1>1</F28_TB1>\r\n";
    // Each case pairs a label for SCOPED_TRACE with the bytes written as the options file. "cut
    // inside a closing tag" drops the last five bytes, so the file ends in "</F28_T" while
    // F34_SE1's item stays whole. "empty" counts as damage, unlike a missing file.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"stray byte", QByteArray(whole).insert(20, '\xFF')},
        {"stray byte between items", QByteArray(whole).insert(whole.indexOf("<F28"), 'x')},
        {"cut short", whole.left(30)},
        {"cut inside a closing tag", whole.left(whole.size() - 5)},
        {"empty", QByteArray()},
        {"garbage", QByteArray("PK\x03\x04\x14\x00 not settings at all")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec.messages.clear();
        // Binding again resets the value to "design", so every case starts from the same state.
        windows.bind(u"F34_SE1"_qs, SettingKind::Text, u"design"_qs);
        const QString file = dir.writeFile(u"main_options.cmain"_qs, c.bytes);
        // Removes the previous case's backup so that the copy checked below belongs to this case.
        QFile::remove(file + u".bak"_qs);
        LoadPROgramOptions();
        // Nothing is applied, not even a complete item that comes before the damage, as in the
        // case cut inside F28_TB1's closing tag.
        EXPECT_EQ(windows.values[u"F34_SE1"_qs], u"design");
        ASSERT_EQ(rec.messages.size(), 1);
        // The message names the file and the backup path it will be kept at.
        EXPECT_TRUE(rec.messages[0].startsWith(u"Не удалось загрузить файл настроек "_qs + file + u" ("_qs));
        EXPECT_TRUE(rec.messages[0].contains(file + u".bak"_qs));

        SavePROgramOptions();
        // The first save keeps the damaged bytes exactly, without the read-for-others bit, and
        // then writes the current values.
        EXPECT_EQ(dir.readFile(u"main_options.cmain.bak"_qs), c.bytes);
        EXPECT_EQ(QFile::permissions(file + u".bak"_qs) & QFile::ReadOther, 0);
        EXPECT_TRUE(dir.readFile(u"main_options.cmain"_qs).contains("<F34_SE1>design</F34_SE1>"));
        // Written once: a second exit does not copy the good file over the kept one.
        SavePROgramOptions();
        EXPECT_EQ(dir.readFile(u"main_options.cmain.bak"_qs), c.bytes);
        // Loading the freshly written file adds no message, so the count stays at one.
        LoadPROgramOptions();
        EXPECT_EQ(rec.messages.size(), 1);
    }
}

// A project file far larger than any the program writes is refused at once, with the message; the
// windows keep their design values and the file is kept as ".bak" at the exit.
TEST_F(ProjectFileFixture, HugeProjectFileIsRefusedAndKept)
{
    windows.bind(u"F3_EDIT1"_qs, SettingKind::Text, u";"_qs);
    const QString file = dir.writeFile(u"projcache.cproj"_qs, "\xEF\xBB\xBF<F3_EDIT1>x</F3_EDIT1>\r\n");
    QFile::resize(file, qint64(65) << 20);  // sparse: costs no disk
    // The size alone refuses the file: 65 << 20 bytes, above the 64 MB the message states.
    EXPECT_FALSE(loadProjectAtStartUp());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0], u"Не удалось загрузить файл проекта "_qs + file
                                   + u" (файл больше 64 МБ)! Используются настройки по умолчанию; прежний файл будет "
                                     "сохранён как "_qs
                                   + file + u".bak."_qs);
    EXPECT_EQ(windows.values[u"F3_EDIT1"_qs], u";");
    ASSERT_TRUE(saveProjectAtShutDown());
    // The backup is a full-size copy, not a shortened one.
    EXPECT_EQ(QFileInfo(file + u".bak"_qs).size(), qint64(65) << 20);
    EXPECT_TRUE(dir.readFile(u"projcache.cproj"_qs).contains("<F3_EDIT1>;</F3_EDIT1>"));
}

// The exit's writes onto a full disk: both files stay as they were.
TEST_F(ProjectFileFixture, FullDiskAtExitKeepsBothFiles)
{
    // 3000 copies of a character that takes two bytes in UTF-8, so each value needs 6000 bytes,
    // far beyond the limit of 100 given below.
    windows.bind(u"F3_EDIT1"_qs, SettingKind::Text, QString(3000, u'я'));
    windows.bind(u"F34_SE1"_qs, SettingKind::Text, QString(3000, u'я'));
    const QByteArray oldProject = "\xEF\xBB\xBF<F3_EDIT1>;</F3_EDIT1>\r\n";
    const QByteArray oldOptions = "\xEF\xBB\xBF<F34_SE1>my quick pastes</F34_SE1>\r\n";
    dir.writeFile(u"projcache.cproj"_qs, oldProject);
    dir.writeFile(u"main_options.cmain"_qs, oldOptions);
    // The lambda's result encodes the outcome: 1 if the project save reported success, 2 if the
    // messages differ from a single "file too large" report for the project file, 0 otherwise. The
    // options save must therefore fail without adding a message of its own.
    const int code = runWithFileSizeLimit(100, [&] {
        if (saveProjectAtShutDown())
            return 1;
        SavePROgramOptions();
        const bool told = rec.messages.size() == 1
                          && rec.messages[0] == u"Не удалось сохранить файл проекта "_qs + projectCacheFile()
                                                    + u" (файл слишком большой)!"_qs;
        return told ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    // The old contents survive both failed writes.
    EXPECT_EQ(dir.readFile(u"projcache.cproj"_qs), oldProject);
    EXPECT_EQ(dir.readFile(u"main_options.cmain"_qs), oldOptions);
    // Only the two files remain in the folder, so no backup or partial file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(ProjectFileFixture, MenuCommandsUseTheChosenFile)
{
    windows.bind(u"F3_EDIT1"_qs, SettingKind::Text, u";"_qs);
    EXPECT_FALSE(saveProjectToChosenFile());  // cancelled
    // The chosen name has no suffix; the dialog is given "cproj", and the file appears as
    // mine.cproj.
    rec.saveFile = dir.path() + u"mine"_qs;
    ASSERT_TRUE(saveProjectToChosenFile());
    EXPECT_EQ(rec.saveSuffix, u"cproj");
    EXPECT_TRUE(QFile::exists(dir.path() + u"mine.cproj"_qs));

    windows.values[u"F3_EDIT1"_qs] = u"x"_qs;
    EXPECT_FALSE(loadProjectFromChosenFile());  // cancelled
    // The cancelled load left the value untouched.
    EXPECT_EQ(windows.values[u"F3_EDIT1"_qs], u"x");
    rec.openFiles = {dir.path() + u"mine.cproj"_qs};
    ASSERT_TRUE(loadProjectFromChosenFile());
    EXPECT_EQ(windows.values[u"F3_EDIT1"_qs], u";");
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(ProjectFileFixture, OpenedFileListSkipsClosedAndUnnamedSheets)
{
    // Only open, named sheets are listed: /a.csv and /c.csv, joined by CRLF with no break after
    // the last.
    sheets.files = {{u"/a.csv"_qs, true}, {u""_qs, true}, {u"/b.csv"_qs, false}, {u"/c.csv"_qs, true}};
    EXPECT_EQ(GETOpenedFileList(), u"/a.csv\r\n/c.csv");
    // A single blank sheet gives the empty string.
    sheets.files = {{u""_qs, true}};
    EXPECT_EQ(GETOpenedFileList(), u"");
}

}  // namespace
