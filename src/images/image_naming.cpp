/*
 * Builds local file names for downloaded and copied images. GETLocalImageFN takes the body from
 * the given name text or from the last piece of the address, and the extension from the address or
 * a default. It cleans the body with MakeFancyFileName and cuts it to the length, path and byte
 * limits. It then appends "_N" suffixes until neither the TakenFileNames list nor the `taken`
 * check claims the path, and it may reserve the name by creating an empty file.
 * GETNewLocalImageFNForCopyMoveOperations takes the same cleaning and cutting steps for a copied
 * file and keeps the source's extension. The remaining functions are helpers for extensions, path
 * levels and byte cuts.
 */
#include "images/image_naming.h"

#include "rules/transliteration.h"
#include "workbook/case_folded_names.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace korvel {

namespace {

// Limit for folder plus body, counted in UTF-16 units.
constexpr int kPathLimit = 230;
// The file system's limit of one name in bytes, and room kept for an index suffix such as "_12345".
constexpr int kNameByteLimit = 255;
constexpr int kSuffixReserve = 12;

bool isUrlImageExt(const QString& lower)
{
    // The list is compared against lowercased text. It holds "jpeg", "tiff" and "webp" but not
    // "tif".
    static const std::array<QString, 7> exts = {u"jpg"_qs, u"jpeg"_qs, u"png"_qs, u"tiff"_qs,
                                                 u"gif"_qs, u"bmp"_qs,  u"webp"_qs};
    return std::find(exts.begin(), exts.end(), lower) != exts.end();
}

QString withoutCrLf(const QString& s)
{
    QString t = s;
    // Only CR LF pairs are removed; a lone CR or LF stays.
    t.remove(QStringLiteral("\r\n"));
    return t;
}

// Cuts `text` to at most `length` UTF-16 units without splitting a surrogate pair.
QString cutChars(const QString& text, int length)
{
    if (length < 0)
        length = 0;
    if (text.size() <= length)
        return text;
    // Keeps one unit less when the cut would end on a high surrogate. Example: a letter followed
    // by an emoji (3 units) cut to 2 keeps just the letter.
    if (length > 0 && text[length - 1].isHighSurrogate())
        --length;
    return text.left(length);
}

// Cuts the body so that body + extension + a suffix fit one file name of the file system (at least
// one character stays).
QString fitNameBytes(const QString& body, const QString& extension)
{
    // Example: for ".jpg" (4 bytes), room is 255 - 12 - 4 = 239 bytes of body.
    const int room = kNameByteLimit - kSuffixReserve - int(extension.toUtf8().size());
    const QString b = cutToUtf8Bytes(body, room);
    // When not even one character fits (the room is zero or less, or the first character is too
    // wide), the first character is kept whole (both units of a surrogate pair) rather than
    // leaving the body empty.
    return b.isEmpty() ? cutChars(body, body.isEmpty() || !body[0].isHighSurrogate() ? 1 : 2) : b;
}

QString withTrailingSlash(const QString& folder)
{
    QString f = toPlatformPath(folder);
    if (!f.isEmpty() && !f.endsWith(u'/'))
        f += u'/';
    return f;
}

// Body limits shared by new and renamed images: the path limit of 230 characters over folder + body
// (at least one character), then the file system's byte limit of one name.
QString limitBody(const QString& body, const QString& folder, const QString& extension)
{
    QString b = body;
    // Example: a folder of 200 characters and a body of 50 make 250 > 230, so the body is cut to
    // 30. A folder of 240 still leaves one character.
    if (folder.size() + b.size() > kPathLimit)
        b = cutChars(b, std::max(1, kPathLimit - int(folder.size())));
    return fitNameBytes(b, extension);
}

QString dottedExtension(const QString& ext)
{
    // An empty extension stays empty, so the name gets no dot.
    if (!ext.isEmpty() && !ext.startsWith(u'.'))
        return u'.' + ext;
    return ext;
}

}  // namespace

QString GETIMGExtFromURL(const QString& URLStr, bool CutMode)
{
    QString text = ClearStringTails(URLStr);
    // Each pass looks at the text after the last dot. If that text is 3 or 4 characters long and
    // is an image extension, the pass returns it. Otherwise the text is cut at its first '?' and
    // the search repeats. Example: "a/b.jpg?w=100" has 8 characters after the last dot, so it is
    // cut to "a/b.jpg", which gives "jpg" (or "a/b" in CutMode). The loop ends because each cut
    // removes a '?'.
    while (true) {
        const int p = int(text.lastIndexOf(u'.'));
        const int tail = p >= 0 ? int(text.size()) - p - 1 : -1;
        if (tail == 3 || tail == 4) {
            const QString ext = text.mid(p + 1).toLower();
            if (isUrlImageExt(ext))
                return CutMode ? text.left(p) : ext;
        }
        const int q = int(text.indexOf(u'?'));
        if (q < 0)
            return CutMode ? text : QString();
        text.truncate(q);
    }
}

QString MakeFancyFileName(const QString& str, const QString& ReplaceSpaceCharWith, bool FancyNames, bool ToTranslite,
                          bool NoFolder)
{
    QString s = toPlatformPath(str);
    if (NoFolder)
        s.remove(u'/');
    if (FancyNames) {
        s.replace(u' ', ReplaceSpaceCharWith);
        QString kept;
        kept.reserve(s.size());
        for (QChar c : s) {
            // Only letters, digits, '\', '/', '.', '-' and '_' stay. The space replacement was put
            // in before this filter, so it is filtered too.
            if (isLetterChar(c) || isDigitChar(c) || c == u'\\' || c == u'/' || c == u'.' || c == u'-' || c == u'_')
                kept += c;
        }
        s = kept;
        // Two passes, so for example "----" becomes "--" and then "-".
        s.replace(QStringLiteral("--"), QStringLiteral("-"));
        s.replace(QStringLiteral("--"), QStringLiteral("-"));
        // A space text of folder signs must not bring folders back into a plain name.
        if (NoFolder) {
            s.remove(u'/');
            s.remove(u'\\');
        }
    }
    // Transliteration comes after the filter, so its output is not filtered again.
    if (ToTranslite)
        s = rustotranslit(s);
    return s;
}

QString MakeFancyFileName_New(const QString& Str, const QString& ReplaceSpaceCharWith, int LengthLimit,
                              bool FancyNames, bool ToTranslite, bool NoFolder)
{
    // With NoFolder, '/' becomes '-' here instead of being dropped, so the pieces of a path stay
    // apart in the name.
    QString s = MakeFancyFileName(NoFolder ? toPlatformPath(Str).replace(u'/', u'-') : Str, ReplaceSpaceCharWith,
                                  FancyNames, ToTranslite, false);
    // The limit counts UTF-16 units and never splits a surrogate pair.
    if (LengthLimit > 0 && s.size() > LengthLimit)
        s = cutChars(s, LengthLimit);
    return ClearStringTails(s);
}

QString GETLocalImageFN(const QString& URLStr, const QString& StrForFN, const QString& DefaultExt,
                        const QString& DirPath, bool SaveDummy, QString& OnlyFN, int MaximalNameLength,
                        bool MakeRename, bool ToTranslite, const QString& SpaceReplaceChar,
                        int RenameIndexStartValue, bool ConvertToJPGEnabled,
                        const std::function<bool(const QString& path)>& taken, TakenFileNames* takenNames)
{
    OnlyFN.clear();
    TakenFileNames ownNames;
    // Without a caller's list, a local one is used, so only `taken` guards against names given in
    // earlier calls.
    TakenFileNames& known = takenNames ? *takenNames : ownNames;
    const QString url = toPlatformPath(withoutCrLf(ClearStringTails(URLStr)));
    const QString names = withoutCrLf(ClearStringTails(StrForFN));
    const QString defaultExt = ClearStringTails(DefaultExt).toLower();
    const QString dir = withTrailingSlash(DirPath);

    QString body = names;
    if (body.isEmpty()) {
        body = GETIMGExtFromURL(url, true);
        // With no '/', lastIndexOf gives -1 and the whole text is kept. Otherwise the kept piece
        // starts with the slash, which the NoFolder cleaning below removes.
        body = body.mid(std::max<qsizetype>(0, body.lastIndexOf(u'/')));
        const int q = int(body.lastIndexOf(u'?'));
        if (q >= 0)
            body.truncate(q);
    }

    QString ext = GETIMGExtFromURL(url, false);
    if (ext.isEmpty())
        ext = defaultExt;
    // When converting, any image extension becomes "jpg"; a non-image extension is kept.
    if (ConvertToJPGEnabled && IsItImageExtension(ext))
        ext = QStringLiteral("jpg");

    body = MakeFancyFileName(body, SpaceReplaceChar, true, ToTranslite, true);
    if (MaximalNameLength > 0 && body.size() > MaximalNameLength)
        body = cutChars(body, MaximalNameLength);
    bool rename = MakeRename;
    // An empty body becomes "image" with renaming forced, so repeated names get suffixes instead
    // of overwriting each other.
    if (body.isEmpty()) {
        body = QStringLiteral("image");
        rename = true;
    }
    ext = dottedExtension(ext);
    body = limitBody(body, dir, ext);
    // Dots in the body become hyphens, so only the extension's dot is left. The replacement keeps
    // the same length, so the limits still hold.
    body.replace(u'.', u'-');

    QString suffix;
    // The first suffix is "_" plus the start value. Example: with 1, the names tried are "x.jpg",
    // "x_1.jpg", "x_2.jpg" and so on.
    qint64 i = RenameIndexStartValue;
    QString path;
    bool reserve = SaveDummy;
    while (true) {
        path = dir + body + suffix + ext;
        OnlyFN = body + suffix + ext;
        const QString holder = known.holder(path);
        // The name is free only when the list has no holder for it and `taken`, if given, does not
        // claim it.
        if (holder.isEmpty() && !(taken && taken(path)))
            break;
        if (!rename) {
            // The file that has the name, in whatever letter case, is written over: a second file whose
            // name differs only in case would take its place on a shop's server.
            if (!holder.isEmpty()) {
                path = holder;
                OnlyFN = fileNameOf(holder);
            }
            // A name that is written over is not reserved again.
            reserve = false;
            break;
        }
        suffix = u'_' + QString::number(i++);
    }
    if (reserve) {
        if (!dir.isEmpty() && !QFileInfo::exists(dir))
            CreatePath(dir);
        // NewOnly fails when the file already exists, and the path is added to the list only when
        // the empty file was created. The path is returned either way.
        if (reserveFileName(path))
            known.add(path);
    }
    return path;
}

QString GETNewLocalImageFNForCopyMoveOperations(const QString& FNSource, const QString& NameStr,
                                                int MaximalFNLength, const QString& FNSourceFolderPath,
                                                QString& OnlyFN, bool LowerExtension, TakenFileNames* takenNames)
{
    OnlyFN.clear();
    TakenFileNames ownNames;
    TakenFileNames& known = takenNames ? *takenNames : ownNames;
    const QString source = toPlatformPath(FNSource);
    const QString folder = toPlatformPath(FNSourceFolderPath);
    QString ext;
    const int slash = int(source.lastIndexOf(u'/'));
    const int dot = int(source.lastIndexOf(u'.'));
    // The extension, with its dot, is taken only when the last dot comes after the last '/'. A
    // source path without a '/' gets no extension.
    if (slash >= 0 && dot > slash)
        ext = LowerExtension ? source.mid(dot).toLower() : source.mid(dot);

    QString body = MakeFancyFileName(NameStr, QStringLiteral("-"), true, true, true);
    if (MaximalFNLength > 0 && body.size() > MaximalFNLength)
        body = cutChars(body, MaximalFNLength);
    if (body.isEmpty())
        body = QStringLiteral("image");
    ext = dottedExtension(ext);
    body = limitBody(body, folder, ext);
    body.replace(u'.', u'-');

    QString suffix;
    // Suffixes start at "_2", so the second file with a name becomes "x_2.ext".
    qint64 i = 2;
    while (true) {
        const QString path = folder + body + suffix + ext;
        OnlyFN = body + suffix + ext;
        // The source's own path counts as free, so a file that is renamed to its current name
        // keeps it. This loop neither consults `taken` nor reserves a file.
        if (path == source || known.holder(path, source).isEmpty())
            return path;
        suffix = u'_' + QString::number(i++);
    }
}

QString cutToUtf8Bytes(const QString& text, int bytes)
{
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t u = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        // The number of UTF-8 bytes of the next character. Example: "я" (U+044F) takes 2 bytes and
        // a surrogate pair takes 4. The cut stops before the first character that would pass the
        // byte limit.
        const int width = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;  // a lone surrogate is written as U+FFFD
        if (used + width > bytes)
            break;
        used += width;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

QString cutPathLevels(const QString& path)
{
    QStringList levels = path.split(u'/');
    for (QString& level : levels)
        level = cutToUtf8Bytes(level, kNameByteLimit);
    return levels.join(u'/');
}

bool reserveFileName(const QString& path)
{
    QFile f(path);
    // The empty file that is created stays on disk as the name's placeholder.
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

int GETLocalPathSegmentsCOUNT(const QString& Path)
{
    QString p = toPlatformPath(ClearStringTails(Path));
    // A drive prefix such as "C:" is dropped, and empty or blank levels are not counted. Example:
    // "C:/a//b/" gives 2.
    if (p.size() >= 2 && p[1] == u':')
        p.remove(0, 2);
    int count = 0;
    for (const QString& part : p.split(u'/'))
        if (!ClearStringTails(part).isEmpty())
            ++count;
    return count;
}

QString INCINTAsStrVALUE(const QString& INTAsStr)
{
    bool ok = false;
    const qint64 n = INTAsStr.toLongLong(&ok);
    // Text that does not parse as an integer gives "1". Example: "41" gives "42".
    return ok ? QString::number(n + 1) : QStringLiteral("1");
}

QString GETEXTFromFilePath(const QString& Str)
{
    const QString path = toPlatformPath(Str);
    // A path ending in '/' names a folder, which has no extension.
    if (path.endsWith(u'/'))
        return QString();
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const int dot = int(name.lastIndexOf(u'.'));
    if (dot < 0)
        return QString();
    const QString ext = ClearStringTails(name.mid(dot + 1).toLower());
    // Only extensions in the list of IsItFileExtension are returned; any other gives an empty
    // result.
    return IsItFileExtension(ext) ? ext : QString();
}

QString NormaliseFExtension(const QString& ext)
{
    QString e = ClearStringTails(ext.toLower());
    if (e.startsWith(u'.'))
        e.remove(0, 1);
    // An extension longer than 5 characters, or one with a character outside a-z and 0-9, gives an
    // empty result.
    if (e.size() > 5)
        return QString();
    for (QChar c : e)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return QString();
    return e;
}

bool IsItImageExtension(const QString& ext)
{
    QString e = NormaliseFExtension(ext);
    // "jpeg" counts as "jpg"; "tif" is not an image extension here.
    if (e == u"jpeg")
        e = QStringLiteral("jpg");
    return e == u"jpg" || e == u"png" || e == u"gif" || e == u"tiff" || e == u"bmp" || e == u"webp";
}

bool IsItFileExtension(const QString& Str)
{
    static const std::array<QString, 47> known = {
        u"zip"_qs, u"rar"_qs, u"exe"_qs, u"mp3"_qs,  u"mpeg"_qs, u"rtf"_qs, u"png"_qs,  u"jpg"_qs,
        u"doc"_qs, u"txt"_qs, u"xls"_qs, u"avi"_qs,  u"mkv"_qs,  u"apk"_qs, u"oxps"_qs, u"pdf"_qs,
        u"mp4"_qs, u"part"_qs, u"flac"_qs, u"vcf"_qs, u"3ga"_qs, u"mov"_qs, u"jpeg"_qs, u"gif"_qs,
        u"bmp"_qs, u"psd"_qs, u"tif"_qs, u"tiff"_qs, u"swf"_qs,  u"reg"_qs, u"msi"_qs,  u"mds"_qs,
        u"mdx"_qs, u"max"_qs, u"m4v"_qs, u"jar"_qs,  u"iso"_qs,  u"ipa"_qs, u"ini"_qs,  u"dll"_qs,
        u"flv"_qs, u"djvu"_qs, u"bat"_qs, u"csv"_qs, u"cr2"_qs,  u"docx"_qs, u"webp"_qs};
    const QString e = Str.toLower();
    // Only texts of 3 or 4 characters, after lowercasing, are looked up in the list.
    if (e.size() != 3 && e.size() != 4)
        return false;
    return std::find(known.begin(), known.end(), e) != known.end();
}

}  // namespace korvel
