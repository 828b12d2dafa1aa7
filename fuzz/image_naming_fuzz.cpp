// The names the program makes from cells and addresses: a downloaded image's name, a row's folder, a
// viewer entry and a category file. Every path stays inside its folder; the names the program creates
// on the disk have levels of 1 to 255 bytes and no control character.
//
// Input: a flags byte, a byte for the longest name, a byte N and N bytes of the space text, then the
// fields address, names cell, folder cell, viewer cell, viewer separator and category cell, separated
// by the byte 0x1E.
#include "fuzz_support.h"

#include "filetools/category_split.h"
#include "images/image_download.h"
#include "images/image_naming.h"
#include "images/image_viewer.h"
#include "workbook/string_grid.h"

#include <QStringList>

#include <cstdint>

namespace {

using korvel::fuzz::check;

bool hasControl(const QString& s)
{
    for (const QChar c : s)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// A relative path the program creates: levels of 1 to 255 bytes, none "." or "..", no control character.
void checkCreatedLevels(const QString& relative, const char* what)
{
    check(!relative.startsWith(u'/'), what, relative);
    check(!hasControl(relative), what, relative);
    const QStringList levels = relative.split(u'/');
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const QString& level = levels[i];
        if (i == levels.size() - 1 && level.isEmpty())
            break;  // the trailing "/" of a folder
        check(!level.isEmpty() && level != u"." && level != u"..", what, relative);
        check(level.toUtf8().size() <= 255, what, relative);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korvel::fuzz::Input in(data, size);
    const std::uint8_t flags = in.byte();
    const int maxLength = 1 + in.byte();
    const QString space = QString::fromUtf8(in.bytes(in.byte() % 8));
    QStringList fields = QString::fromUtf8(in.rest()).split(QChar(0x1E));
    while (fields.size() < 6)
        fields << QString();
    const QString& address = fields[0];
    const QString& names = fields[1];
    const QString& folderCell = fields[2];
    const QString& viewerCell = fields[3];
    const QString& separator = fields[4];
    const QString& category = fields[5];
    const bool translit = flags & 1;
    // A folder that does not exist: no name is taken, nothing is written.
    const QString folder = korvel::fuzz::scratchDir() + QStringLiteral("none/");

    const QString rowFolder = korvel::imageRowFolder(folderCell, space, translit);
    check(rowFolder.isEmpty() || rowFolder.endsWith(u'/'), "row folder ends with /", rowFolder);
    checkCreatedLevels(rowFolder, "row folder");

    QString onlyName;
    const QString dir = folder + rowFolder;
    const QString path = korvel::GETLocalImageFN(address, names, QStringLiteral("jpg"), dir, false, onlyName, maxLength,
                                                 flags & 2, translit, space, 1, flags & 4);
    check(path == dir + onlyName, "image path is folder + name", path);
    check(!onlyName.contains(u'/'), "image name is one level", onlyName);
    checkCreatedLevels(onlyName, "image name");

    korvel::StringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(2);
    grid.setCell(1, 1, viewerCell);
    for (const korvel::ViewerEntry& entry :
         korvel::imageViewerEntries(grid, 1, separator, folder, flags & 8)) {
        check(entry.path.startsWith(folder), "viewer entry inside the folder", entry.path);
        // Entries only name files to read: their levels are the cell's, without "." or ".." ones.
        const QStringList levels = entry.path.mid(folder.size()).split(u'/');
        for (const QString& level : levels)
            check(!level.isEmpty() && level != u"." && level != u"..", "viewer entry level", entry.path);
    }

    const QString stamp = korvel::MakeCatNameStamp(category);
    check(!stamp.contains(u'/') && !hasControl(stamp), "category stamp", stamp);
    const QString file = korvel::GETUnassignedFileNameForCSVSplitting(folder, stamp, {});
    check(file.startsWith(folder), "category file inside the folder", file);
    checkCreatedLevels(file.mid(folder.size()), "category file name");
    check(!file.mid(folder.size()).contains(u'/'), "category file is one level", file);
    return 0;
}
