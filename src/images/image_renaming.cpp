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

bool isListed(const QStringList& sorted, const QString& entry)
{
    return std::binary_search(sorted.begin(), sorted.end(), entry);
}

void addSorted(QStringList& list, const QString& entry)
{
    const auto it = std::lower_bound(list.begin(), list.end(), entry);
    if (it == list.end() || *it != entry)
        list.insert(it, entry);
}

qsizetype nameStart(const QString& path)
{
    return path.lastIndexOf(u'/') + 1;
}

// Whether `a` and `b` name files of one folder by names that differ at most in letter case.
bool sameNameIgnoringCase(const QString& a, const QString& b)
{
    const qsizetype at = nameStart(a);
    return at == nameStart(b) && QStringView(a).left(at) == QStringView(b).left(at)
           && QStringView(a).mid(at).compare(QStringView(b).mid(at), Qt::CaseInsensitive) == 0;
}

// The file `path` named in the folder as it was before this run: `path` itself when a file had that
// name, else the first in name order of the files whose names differ from it only in letter case; ""
// when none. Files this run made are not of that folder; files it renamed still are. So the same text
// always names the same file, whatever the run did between.
QString fileBeforeRun(const ImageRenamingRun& run, const QString& path)
{
    if (isListed(run.FNDestsList, path) || (QFileInfo(path).isFile() && !isListed(run.madeByRun, path)))
        return path;
    QString first;
    auto consider = [&](const QString& candidate) {
        if (first.isEmpty() || candidate < first)
            first = candidate;
    };
    const QString folder = path.left(nameStart(path));
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const QString candidate = folder + name;
        if (sameNameIgnoringCase(candidate, path) && !isListed(run.madeByRun, candidate))
            consider(candidate);
    }
    for (const QString& source : run.FNDestsList)
        if (sameNameIgnoringCase(source, path))
            consider(source);
    return first;
}

// The new name of `source` when this run renamed it; nullptr when not.
const QString* renamedAs(const ImageRenamingRun& run, const QString& source)
{
    if (!isListed(run.FNDestsList, source))
        return nullptr;
    for (const auto& [from, name] : run.t_F78FileRenamingDATA) {
        if (from == source)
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

        const QString source = fileBeforeRun(run, folder + element);
        if (source.isEmpty()) {
            ++run.notFound;
            continue;
        }
        if (const QString* renamed = renamedAs(run, source)) {
            ++run.duplicates;
            result = StrPlusStr(result, Sep, *renamed);
            continue;
        }
        QString newName;
        const QString sourceFolder = source.left(nameStart(source));
        const QString target =
            GETNewLocalImageFNForCopyMoveOperations(source, NameStr, MaximalFNLength, sourceFolder, newName, true,
                                                    &run.takenNames);
        const bool moved = target == source || QFile::rename(source, target);
        if (!moved) {
            result = StrPlusStr(result, Sep, asRead);
            continue;
        }
        // The cell names the file where it stands: a folder kept from the element stays in front.
        const QString cellName = sourceFolder.mid(folder.size()) + newName;
        ++run.renamed;
        result = StrPlusStr(result, Sep, cellName);
        addSorted(run.FNDestsList, source);
        run.t_F78FileRenamingDATA.append({source, cellName});
        if (target != source) {
            addSorted(run.madeByRun, target);
            run.takenNames.add(target);
        }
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
