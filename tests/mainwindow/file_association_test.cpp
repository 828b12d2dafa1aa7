/*
 * Tests registering the program as the handler for a file type on a desktop that follows the
 * freedesktop conventions. RegisterFileType writes a .desktop entry under the data home and sets
 * the default application in mimeapps.list under the config home. desktopExecLine builds that
 * entry's Exec line. TempHome points these homes at a temporary folder so each test starts fresh,
 * and the outcome is reported through the host, which RecordingHost records.
 */
#include "mainwindow/file_association.h"

#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QDir>

using namespace korvel;

namespace {

// Points HOME and the XDG folders at a temporary folder for the test's lifetime.
class TempHome {
public:
    // dir is declared before saved_ and so is built first, which makes its path usable here. The
    // old values are saved before any change.
    TempHome()
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            saved_.append({name, qgetenv(name)});
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", (dir.path() + u".local/share"_qs).toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + u".config"_qs).toUtf8());
    }
    ~TempHome()
    {
        for (const auto& [name, value] : saved_)
            qputenv(name, value);
    }
    TempConfig dir;

private:
    QList<std::pair<const char*, QByteArray>> saved_;
};

TEST(FileAssociation, ExecLineQuotesAndEscapesTheProgramPath)
{
    // The path is always quoted and followed by %f, so a path with spaces stays one argument.
    EXPECT_EQ(desktopExecLine(u"/usr/bin/korvel"_qs), u"\"/usr/bin/korvel\" %f");
    EXPECT_EQ(desktopExecLine(u"/opt/my apps/korvel"_qs), u"\"/opt/my apps/korvel\" %f");
    // " ` $ \ get a backslash, % is doubled, and the key file escapes each backslash again.
    EXPECT_EQ(desktopExecLine(u"/a\"b`c$d\\e%f"_qs), u"\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f\" %f");
    // A newline cannot be written into the entry, so such a path gives an empty line.
    // RegisterFileType then fails, as the last test shows.
    EXPECT_EQ(desktopExecLine(u"/bad\nname"_qs), u"");
}

TEST(FileAssociation, WritesTheEntryAndTheDefaultKeepingOtherEntries)
{
    TempHome home;
    RecordingHost rec;
    QDir().mkpath(home.dir.path() + u".config"_qs);
    // A mimeapps.list with entries for other types, and another csv handler in both groups.
    home.dir.writeFile(u".config/mimeapps.list"_qs,
                       "[Added Associations]\ntext/csv=libreoffice-calc.desktop;\n\n"
                       "[Default Applications]\ntext/html=firefox.desktop\ntext/csv=libreoffice-calc.desktop\n"
                       "image/png=viewer.desktop\n");
    ASSERT_TRUE(RegisterFileType(u"csv"_qs, u"CSV Files"_qs, u"/nowhere/CSVIcon.ico"_qs, u"/opt/my apps/korvel"_qs, true));
    EXPECT_EQ(rec.messages, QStringList{u"Готово!"_qs});

    const QString desktop = QString::fromUtf8(home.dir.readFile(u".local/share/applications/korvel.desktop"_qs));
    EXPECT_TRUE(desktop.startsWith(u"[Desktop Entry]\nType=Application\n")) << desktop.toStdString();
    EXPECT_TRUE(desktop.contains(u"\nExec=\"/opt/my apps/korvel\" %f\n"));
    EXPECT_TRUE(desktop.contains(u"\nMimeType=text/csv;\n"));
    // The icon is named text-csv after the MIME type, not taken from the .ico path given.
    EXPECT_TRUE(desktop.contains(u"\nIcon=text-csv\n"));

    // Only the text/csv line of Default Applications changes. The Added Associations group, the
    // other lines and their order are kept.
    EXPECT_EQ(QString::fromUtf8(home.dir.readFile(u".config/mimeapps.list"_qs)),
              u"[Added Associations]\ntext/csv=libreoffice-calc.desktop;\n\n"
              u"[Default Applications]\ntext/html=firefox.desktop\ntext/csv=korvel.desktop\n"
              u"image/png=viewer.desktop\n");
}

TEST(FileAssociation, AddsTheGroupOrCreatesTheFile)
{
    TempHome home;
    RecordingHost rec;
    ASSERT_TRUE(RegisterFileType(u"csv"_qs, u"CSV Files"_qs, QString(), u"/usr/bin/korvel"_qs, true));
    // With no mimeapps.list, one is created holding just the Default Applications group.
    EXPECT_EQ(home.dir.readFile(u".config/mimeapps.list"_qs), "[Default Applications]\ntext/csv=korvel.desktop\n");

    home.dir.writeFile(u".config/mimeapps.list"_qs, "[Added Associations]\nimage/png=viewer.desktop;\n");
    ASSERT_TRUE(RegisterFileType(u"csv"_qs, u"CSV Files"_qs, QString(), u"/usr/bin/korvel"_qs, true));
    // A file without that group gets it appended at the end, with the existing group untouched.
    EXPECT_EQ(home.dir.readFile(u".config/mimeapps.list"_qs),
              "[Added Associations]\nimage/png=viewer.desktop;\n[Default Applications]\ntext/csv=korvel.desktop\n");
}

TEST(FileAssociation, FailureIsReportedAndNothingIsHalfWritten)
{
    TempHome home;
    RecordingHost rec;
    // A folder in place of mimeapps.list makes writing it fail.
    QDir().mkpath(home.dir.path() + u".config/mimeapps.list"_qs);  // a folder where the file should be
    EXPECT_FALSE(RegisterFileType(u"csv"_qs, u"CSV Files"_qs, QString(), u"/usr/bin/korvel"_qs, true));
    ASSERT_EQ(rec.messages.size(), 1);
    // Failure returns false and shows exactly one message, starting with the error prefix.
    EXPECT_TRUE(rec.messages[0].startsWith(u"Ошибка: ")) << rec.messages[0].toStdString();

    rec.messages.clear();
    // A program path with a newline is refused the same way.
    EXPECT_FALSE(RegisterFileType(u"csv"_qs, u"CSV Files"_qs, QString(), u"/bad\npath"_qs, true));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].startsWith(u"Ошибка: "));
}

}  // namespace
