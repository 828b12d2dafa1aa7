#include "images/image_renaming.h"

#include "images/image_cell.h"
#include "images/image_naming.h"
#include "workbook/grid_primitives.h"
#include "workbook/paths.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace korvel {

namespace {

QString imagesFolder(const QString& FolderPath)
{
    QString folder = ALLSpacesClear(toPlatformPath(FolderPath));
    if (folder.size() < 3)
        folder = defaultImagesFolder();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    if (folder.startsWith(QStringLiteral("~/")))
        folder = QDir::homePath() + folder.mid(1);
    CreatePath(folder);
    return folder;
}

// The element as a path inside the folder: "." and ".." segments dropped.
QString insideFolder(const QString& element)
{
    QStringList kept;
    for (const QString& part : element.split(u'/'))
        if (!part.isEmpty() && part != u"." && part != u"..")
            kept << part;
    return kept.join(u'/');
}

// The file in the folder of `path` whose name differs from it only in letter case; "".
QString fileIgnoringCase(const QString& path)
{
    const QFileInfo info(path);
    const QDir dir = info.dir();
    if (!dir.exists())
        return QString();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

// The source as the namer reads it: the extension in lower case, as the cell shows it.
QString withLowerExtension(const QString& path)
{
    const int slash = int(path.lastIndexOf(u'/'));
    const int dot = int(path.lastIndexOf(u'.'));
    return dot > slash ? path.left(dot) + path.mid(dot).toLower() : path;
}

void addSorted(QStringList& list, const QString& entry)
{
    const auto it = std::lower_bound(list.begin(), list.end(), entry);
    if (it == list.end() || *it != entry)
        list.insert(it, entry);
}

// The new name of the first source renamed in this run that `path` names; nullptr when none.
const QString* renamedAs(const ImageRenamingRun& run, const QString& path, Qt::CaseSensitivity cs)
{
    if (cs == Qt::CaseSensitive && !std::binary_search(run.FNDestsList.begin(), run.FNDestsList.end(), path))
        return nullptr;
    for (const auto& [from, name] : run.t_F78FileRenamingDATA) {
        if (from.compare(path, cs) == 0)
            return &name;
    }
    return nullptr;
}

}  // namespace

QString defaultImagesFolder()
{
    return contentDir() + QStringLiteral("Images/");
}

QString MakeRenameImages(const QString& ImagesStr, const QString& NameStr, const QString& Sep,
                         const QString& FolderPath, ImageRenamingRun& run, int MaximalFNLength, bool keepFolders)
{
    QString result;
    const QString folder = imagesFolder(FolderPath);
    for (const QString& line : imageCellElements(ImagesStr, Sep)) {
        const QString asRead = ALLSpacesClear(line);
        QString element = toPlatformPath(asRead);
        if (element.startsWith(u'/'))
            element.remove(0, 1);
        if (element.endsWith(u'/'))
            element.chop(1);
        if (element.isEmpty())
            continue;
        if (element.size() > 1 && element[1] == u':') {
            result = StrPlusStr(result, Sep, asRead);  // a path of another disk: not ours to rename
            continue;
        }
        if (!keepFolders && element.contains(u'/'))
            element = element.mid(element.lastIndexOf(u'/') + 1);
        element = insideFolder(element);
        if (element.isEmpty()) {
            ++run.notFound;
            continue;
        }

        // Two names that differ only in letter case are two files here, so a repeat is the very file
        // renamed earlier in the run. The name is matched ignoring case only when no file has it
        // exactly: first among the files on disk, then among those renamed.
        const QString path = folder + element;
        const QString* renamed = renamedAs(run, path, Qt::CaseSensitive);
        QString source;
        if (!renamed) {
            source = QFileInfo(path).isFile() ? path : fileIgnoringCase(path);
            renamed = source.isEmpty() ? renamedAs(run, path, Qt::CaseInsensitive)
                                       : renamedAs(run, source, Qt::CaseSensitive);
        }
        if (renamed) {
            ++run.duplicates;
            result = StrPlusStr(result, Sep, *renamed);
            continue;
        }
        if (source.isEmpty()) {
            ++run.notFound;
            continue;
        }
        QString newName;
        const QString sourceFolder = source.left(source.lastIndexOf(u'/') + 1);
        const QString target = GETNewLocalImageFNForCopyMoveOperations(withLowerExtension(source), NameStr,
                                                                       MaximalFNLength, sourceFolder, newName);
        const bool moved = target == source || QFile::rename(source, target);
        if (!moved) {
            result = StrPlusStr(result, Sep, asRead);
            continue;
        }
        ++run.renamed;
        result = StrPlusStr(result, Sep, newName);
        addSorted(run.FNDestsList, source);
        run.t_F78FileRenamingDATA.append({source, newName});
    }
    return result;
}

ImageRenamingRun renameImages(Sheets& model, const ImageRenamingSettings& settings)
{
    ImageRenamingRun run;
    model.changeActiveSheet([&](StringGrid& SG) {
        if (settings.imagesColumn < 1 || settings.imagesColumn >= SG.colCount())
            return;
        int last = getlastcellinrow(SG, settings.imagesColumn);
        if (settings.lastRow >= 2 && settings.lastRow <= last)
            last = settings.lastRow;
        for (int row = std::max(1, settings.firstRow); row <= last; ++row) {
            const QString images = SG.cell(settings.imagesColumn, row);
            const QString names = SG.cell(settings.namesColumn, row);
            SG.setCell(settings.imagesColumn, row,
                       MakeRenameImages(images, names, settings.separator, settings.folder, run, settings.maxLength,
                                        settings.keepFolders));
        }
    });
    run.t_F78FileRenamingDATA.clear();
    return run;
}

QString imageRenamingSummary(const ImageRenamingRun& run)
{
    return QStringLiteral("Переименовано файлов на диске: %1\r\nДублей файлов: %2\r\nНе найдено файлов: %3 (удалены из ячеек)")
        .arg(run.renamed)
        .arg(run.duplicates)
        .arg(run.notFound);
}

}  // namespace korvel
