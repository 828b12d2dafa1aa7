#include "storage/project_file.h"

#include "storage/settings_registry.h"
#include "storage/settings_tags.h"
#include "workbook/encoding.h"
#include "workbook/error_texts.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/safe_file.h"
#include "workbook/text_helpers.h"
#include "workbook/user_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace korvel {

namespace {

const ProjectSheets* installedSheets = nullptr;
// The automatic project file and the options file could not be read at start-up (for any reason
// but a missing file): the first write keeps a copy of them first.
bool startUpReadFailed = false;
bool optionsReadFailed = false;

// No settings file the program writes comes near this; a bigger one is refused rather than read for
// minutes into gigabytes.
constexpr qint64 kSettingsFileLimit = qint64(64) << 20;

const QString kActiveTab = QStringLiteral("F1_ACTIVETAB");
const QString kFileList = QStringLiteral("F1_FILELIST");

bool isSheetTag(const QString& tag)
{
    return tag == kActiveTab || tag == kFileList;
}

// The bound settings of `order` as items (the sheet tags are left to the caller).
QStringList settingsItems(const QStringList& order)
{
    QStringList items;
    const SettingsRegistry& registry = settingsRegistry();
    for (const QString& tag : order) {
        const SettingBinding* b = isSheetTag(tag) ? nullptr : registry.find(tag);
        if (!b || !b->read)
            continue;
        if (const std::optional<QString> value = b->read())
            items << makeSettingsItem(tag, *value);
    }
    return items;
}

void applySettingsItems(const QStringList& order, const QHash<QString, QString>& items)
{
    const SettingsRegistry& registry = settingsRegistry();
    for (const QString& tag : order) {
        const auto it = items.constFind(tag);
        if (it == items.constEnd() || isSheetTag(tag))
            continue;
        // Found again each time: applying a value may build or remove other bindings.
        if (const SettingBinding* b = registry.find(tag); b && b->apply)
            b->apply(it.value());
    }
}

// Writes the items in UTF-8 with a byte-order mark, CR LF after each, readable by the owner only.
bool writeItems(const QString& path, const QStringList& items, QString& error)
{
    QString text;
    for (const QString& item : items)
        text += item + QStringLiteral("\r\n");
    const QByteArray bytes = encodeUtf8(text, true);
    SafeFileWriter file(path);
    if (!file.open()) {
        error = file.errorString();
        return false;
    }
    file.file().setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!file.write(bytes) || !file.commit()) {
        error = file.errorString();
        return false;
    }
    restrictToOwner(path);
    return true;
}

enum class ReadFailure { None, Missing, Other };

// The file's text with every line followed by CR LF, as the items were written. A file far too large
// is refused whole; with `wholeItemsOnly`, so is one that is not whole items (cut short, a stray byte,
// garbage), as only the program writes it. A project file may be written by hand, and loads what it holds.
ReadFailure readItemsText(const QString& path, QString& text, QString& error, bool wholeItemsOnly)
{
    if (!QFileInfo::exists(path)) {
        error = systemErrorText(ENOENT);
        return ReadFailure::Missing;
    }
    const std::optional<QByteArray> bytes = readUserFile(path, error, kSettingsFileLimit);
    if (!bytes) {
        if (error == outOfMemoryText())
            error = QStringLiteral("файл больше %1 МБ").arg(kSettingsFileLimit >> 20);
        return ReadFailure::Other;
    }
    const std::optional<QString> decoded = decodeUtf8Strict(*bytes);
    if (!decoded) {
        error = QStringLiteral("файл не в кодировке UTF-8");
        return ReadFailure::Other;
    }
    // The program writes at least a byte-order mark: an empty file is one whose write was cut short.
    if (wholeItemsOnly && (bytes->isEmpty() || !isWholeSettingsText(*decoded))) {
        error = QStringLiteral("файл повреждён");
        return ReadFailure::Other;
    }
    text.clear();
    for (const QString& line : splitLines(*decoded))
        text += line + QStringLiteral("\r\n");
    return ReadFailure::None;
}

// Copies a settings file that could not be read to "<file>.bak" before the program writes over it;
// false (with a message) when the copy failed.
bool keepUnreadableFile(const QString& file, const QString& saveFailure)
{
    if (!QFile::exists(file))
        return true;
    const QString backup = file + QStringLiteral(".bak");
    QString error;
    if (!copyFileSafely(file, backup, &error)) {
        host().message(saveFailure + file + QStringLiteral(" (не удалось сохранить копию ") + backup
                       + QStringLiteral(": ") + error + QStringLiteral(")!"));
        return false;
    }
    restrictToOwner(backup);
    return true;
}

// At start-up a file that does not exist is no error worth a word (the first start), one that cannot
// be read is replaced at shut-down after a copy, and a run started with a file leaves the project's
// tables closed as the user expects. Asked for by the user, each of these gets its word.
ReadFailure loadProject(const QString& FN, bool atStartUp)
{
    const QString name = ClearStringTails(FN);
    QString text, error;
    const ReadFailure failure = readItemsText(name, text, error, false);
    if (failure == ReadFailure::Missing && atStartUp)
        return failure;
    if (failure != ReadFailure::None) {
        const QString outcome = atStartUp ? QStringLiteral(" Используются настройки по умолчанию; прежний файл будет "
                                                           "сохранён как ") + name + QStringLiteral(".bak.")
                                          : QStringLiteral(" Настройки не изменены.");
        host().message(QStringLiteral("Не удалось загрузить файл проекта ") + name + QStringLiteral(" (") + error
                       + QStringLiteral(")!") + outcome);
        return failure;
    }
    const QHash<QString, QString> items = readSettingsItems(text);
    applySettingsItems(projectLoadOrder(), items);

    const ProjectSheets* sheets = installedSheets;
    if (!sheets)
        return ReadFailure::None;
    if (sheets->fileOpenedFromParamStrMode && sheets->fileOpenedFromParamStrMode()) {
        if (!atStartUp && !ClearStringTails(items.value(kFileList)).isEmpty())
            host().message(kProjectTablesNotReopened);
    } else if (items.contains(kFileList)) {
        const std::optional<int> tab = settingValueToInt(items.value(kActiveTab));
        LoadOpenedFileList(items.value(kFileList), tab.value_or(0));
    }
    return ReadFailure::None;
}

}  // namespace

void setProjectSheets(const ProjectSheets* sheets)
{
    installedSheets = sheets;
}

QString projectCacheFile()
{
    return configDir() + QStringLiteral("projcache.cproj");
}

QString programOptionsFile()
{
    return configDir() + QStringLiteral("main_options.cmain");
}

bool SavePROjectToAFile(const QString& FN)
{
    const QString name = ClearStringTails(FN);
    QStringList items = settingsItems(projectSaveOrder());
    if (const ProjectSheets* sheets = installedSheets) {
        if (sheets->activeTabIndex)
            items << makeSettingsItem(kActiveTab, QString::number(sheets->activeTabIndex()));
        if (sheets->sheets)
            items << makeSettingsItem(kFileList, GETOpenedFileList());
    }
    QString error;
    if (!writeItems(name, items, error)) {
        host().message(QStringLiteral("Не удалось сохранить файл проекта ") + name + QStringLiteral(" (") + error
                       + QStringLiteral(")!"));
        return false;
    }
    return true;
}

bool LoadPROjectFromAFile(const QString& FN)
{
    return loadProject(FN, false) == ReadFailure::None;
}

void SavePROgramOptions()
{
    const QString file = programOptionsFile();
    if (optionsReadFailed) {
        if (!keepUnreadableFile(file, QStringLiteral("Не удалось сохранить файл настроек ")))
            return;
        optionsReadFailed = false;
    }
    QString error;
    writeItems(file, settingsItems(optionsOrder()), error);
}

void LoadPROgramOptions()
{
    const QString file = programOptionsFile();
    QString text, error;
    const ReadFailure failure = readItemsText(file, text, error, true);
    optionsReadFailed = failure == ReadFailure::Other;
    if (failure == ReadFailure::None) {
        applySettingsItems(optionsOrder(), readSettingsItems(text));
    } else if (optionsReadFailed) {
        host().message(QStringLiteral("Не удалось загрузить файл настроек ") + file + QStringLiteral(" (") + error
                       + QStringLiteral(")! Используются настройки по умолчанию; прежний файл будет сохранён как ")
                       + file + QStringLiteral(".bak."));
    }
}

QString GETOpenedFileList()
{
    QStringList names;
    if (installedSheets && installedSheets->sheets) {
        for (const ProjectSheets::SheetFile& s : installedSheets->sheets())
            if (s.IsOpen && !s.FileName.isEmpty())
                names << s.FileName;
    }
    return names.join(QStringLiteral("\r\n"));
}

void LoadOpenedFileList(const QString& List, int ActiveTabIndex)
{
    const ProjectSheets* sheets = installedSheets;
    if (!sheets || !sheets->openInNewSheet)
        return;
    for (const QString& name : splitLines(List))
        if (!name.isEmpty() && QFileInfo(name).isFile())
            sheets->openInNewSheet(name);
    const int tabs = sheets->tabCount ? sheets->tabCount() : 0;
    if (tabs <= 0 || !sheets->activateTab)
        return;
    // A tab beyond the last one, or none (a negative index), selects the first tab.
    if (ActiveTabIndex < 0 || ActiveTabIndex >= tabs)
        ActiveTabIndex = 0;
    sheets->activateTab(ActiveTabIndex);
}

namespace {
const QString kProjectFilter = QStringLiteral("KORVEL Project File (*.cproj)");
}

bool loadProjectFromChosenFile()
{
    const QString file = host().chooseOpenFile(QStringLiteral("Загрузить проект"), kProjectFilter);
    return !file.isEmpty() && LoadPROjectFromAFile(file);
}

bool saveProjectToChosenFile()
{
    const QString file =
        host().chooseSaveFile(QStringLiteral("Сохранить проект"), kProjectFilter, QString(), QStringLiteral("cproj"));
    return !file.isEmpty() && SavePROjectToAFile(file);
}

bool loadProjectAtStartUp()
{
    const ReadFailure failure = loadProject(projectCacheFile(), true);
    startUpReadFailed = failure == ReadFailure::Other;
    return failure == ReadFailure::None;
}

bool saveProjectAtShutDown()
{
    const QString file = projectCacheFile();
    if (startUpReadFailed) {
        // The file that could not be read may still be worth something to its owner.
        if (!keepUnreadableFile(file, QStringLiteral("Не удалось сохранить файл проекта ")))
            return false;
        startUpReadFailed = false;
    }
    return SavePROjectToAFile(file);
}

}  // namespace korvel
