// The project file reader on a file holding the input, with every project tag bound.
// What must hold:
// - the file reads exactly when it is UTF-8, and then every value applied lies in its text, once per tag;
// - only existing files of the file list are reopened, and the tab selected exists;
// - the applied values saved to a project file and read again are applied unchanged;
// - a read takes less than a time bound.
#include "fuzz_support.h"

#include "storage/project_file.h"
#include "storage/settings_registry.h"
#include "storage/settings_tags.h"
#include "workbook/encoding.h"
#include "workbook/text_helpers.h"

#include <QFileInfo>
#include <QHash>
#include <QObject>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

constexpr double kTimeBoundMs = 2000;
// libFuzzer: -timeout=15
static_assert(timeoutCovers(15, kMaxTimedRuns * kTimeBoundMs));

QHash<QString, QString> applied;
QStringList opened;
int activated = -1;
bool duplicateApply = false;
ProjectSheets projectSheets;

void bindEveryTag()
{
    static QObject* owner = new QObject;  // outlives the registry
    for (const QString& tag : projectLoadOrder()) {
        SettingBinding binding;
        binding.read = [tag]() -> std::optional<QString> {
            const auto it = applied.constFind(tag);
            return it == applied.constEnd() ? std::nullopt : std::optional<QString>(*it);
        };
        binding.apply = [tag](const QString& value) {
            duplicateApply |= applied.contains(tag);
            applied.insert(tag, value);
        };
        settingsRegistry().bind(tag, binding, owner);
    }
}

void reset()
{
    applied.clear();
    opened.clear();
    activated = -1;
    duplicateApply = false;
}

bool load(const QString& path)
{
    bool ok = false;
    const double ms = fastestMillisecondsOf([&] {
        reset();
        ok = LoadPROjectFromAFile(path);
    }, kTimeBoundMs);
    check(ms < kTimeBoundMs, "project read too slow", QString::number(ms) + QStringLiteral(" ms"));
    check(!duplicateApply, "a tag applied twice");
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KORVEL_CONFIG_DIR", qPrintable(scratchDir()), 1);
    bindEveryTag();
    projectSheets.sheets = [] { return QList<ProjectSheets::SheetFile>(); };
    projectSheets.activeTabIndex = [] { return -1; };
    projectSheets.tabCount = [] { return int(opened.size()); };
    projectSheets.openInNewSheet = [](const QString& name) { opened << name; };
    projectSheets.activateTab = [](int index) { activated = index; };
    projectSheets.fileOpenedFromParamStrMode = [] { return false; };
    setProjectSheets(&projectSheets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = writeScratchFile(QStringLiteral("input.cproj"), bytes);
    reset();
    const bool ok = load(path);
    const std::optional<QString> decoded = decodeUtf8Strict(bytes);
    check(ok == decoded.has_value(), "read result disagrees with the encoding");
    if (!ok) {
        check(applied.isEmpty() && opened.isEmpty(), "values applied from an unreadable file");
        return 0;
    }
    const QString text = joinLines(splitLines(*decoded));
    for (auto it = applied.cbegin(); it != applied.cend(); ++it)
        check(text.contains(it.value()), "applied value not in the file", it.key());
    const QStringList listed = splitLines(readSettingsItems(text).value(QStringLiteral("F1_FILELIST")));
    for (const QString& name : opened)
        check(QFileInfo(name).isFile() && listed.contains(name), "reopened file", name);
    check(activated < 0 ? opened.isEmpty() : activated < opened.size(), "selected tab",
          QString::number(activated));

    const QHash<QString, QString> first = applied;
    const QString written = scratchDir() + QStringLiteral("written.cproj");
    check(SavePROjectToAFile(written), "saving the project failed");
    reset();
    check(load(written), "reading the written project failed");
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        check(applied.value(it.key()) == it.value(), "round trip", it.key());
    }
    check(applied.size() == first.size(), "round trip: tags");
    return 0;
}
