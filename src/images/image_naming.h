#pragma once

#include <QString>

#include <functional>

// Names of image files: an image address or a product text turned into a safe local file name, free
// names for new and renamed images, and the classification of extensions. Plain functions without
// state; they never raise and never report (a failure gives an empty or default result).
namespace korvel {

class TakenFileNames;

// The lower-case image extension (jpg, jpeg, png, tiff, gif, bmp, webp) that ends the address, once a
// query is cut off; with CutMode the address without that extension instead ("" / the whole address
// when there is none).
QString GETIMGExtFromURL(const QString& URLStr, bool CutMode);

// A file or folder name cleaned for the disk: "\" read as "/"; NoFolder drops every "/" (also those
// a space text of "/" or "\" brings in); FancyNames turns spaces into ReplaceSpaceCharWith and keeps
// only letters, digits and "/ . - _"; ToTranslite transliterates Cyrillic letters.
QString MakeFancyFileName(const QString& str, const QString& ReplaceSpaceCharWith, bool FancyNames, bool ToTranslite,
                          bool NoFolder);
// The same, except that NoFolder turns "/" into "-"; then cut to LengthLimit (> 0) characters and trimmed.
QString MakeFancyFileName_New(const QString& Str, const QString& ReplaceSpaceCharWith, int LengthLimit,
                              bool FancyNames, bool ToTranslite, bool NoFolder);

// The full path of a free local name for an image downloaded from URLStr, named after StrForFN (or
// the address when it is empty) in folder DirPath. A name a file has in any letter case is taken. With
// MakeRename a taken name gets "_" and an index from RenameIndexStartValue; without it the file that has
// the name is returned (and no file is reserved), so that it is written over. With SaveDummy the folder
// is created and an empty file reserves the name. OnlyFN gets the name alone. DirPath + body stays
// within 230 characters and the name within the file system's 255 bytes. A path that `taken` (optional)
// accepts counts as taken too. `takenNames` (optional) keeps the folder's names between calls; without it
// the folder is read at each call.
QString GETLocalImageFN(const QString& URLStr, const QString& StrForFN, const QString& DefaultExt,
                        const QString& DirPath, bool SaveDummy, QString& OnlyFN, int MaximalNameLength,
                        bool MakeRename, bool ToTranslite, const QString& SpaceReplaceChar,
                        int RenameIndexStartValue, bool ConvertToJPGEnabled,
                        const std::function<bool(const QString& path)>& taken = {},
                        TakenFileNames* takenNames = nullptr);

// The full path of a free name NameStr for renaming the existing file FNSource inside its folder
// FNSourceFolderPath (ending with "/"), with FNSource's extension (lower-cased with LowerExtension):
// FNSource itself when that is the name, else collisions numbered from "_2". A name another file has in
// any letter case is taken; FNSource's own name in another letter case is free. Creates no file.
// `takenNames` (optional) keeps the folder's names between calls; without it the folder is read at each call.
QString GETNewLocalImageFNForCopyMoveOperations(const QString& FNSource, const QString& NameStr,
                                                int MaximalFNLength, const QString& FNSourceFolderPath,
                                                QString& OnlyFN, bool LowerExtension = false,
                                                TakenFileNames* takenNames = nullptr);

// Reserves a new file name with an empty file: created only when no file stands there (an exclusive
// create, so it can never replace or shorten a file). False when the name was taken or the file could
// not be made.
bool reserveFileName(const QString& path);

// The longest start of `text` that takes at most `bytes` bytes in UTF-8, cut between two characters.
QString cutToUtf8Bytes(const QString& text, int bytes);
// `path` ("/"-separated) with each level cut to the file system's 255 bytes between two characters.
QString cutPathLevels(const QString& path);

// The number of named folder levels in Path (a leading drive "X:" ignored).
int GETLocalPathSegmentsCOUNT(const QString& Path);
// The decimal integer text plus one; "1" for a text that is no integer.
QString INCINTAsStrVALUE(const QString& INTAsStr);

// The known extension (IsItFileExtension) of the file a path names, lower case without the point; "".
QString GETEXTFromFilePath(const QString& Str);
// jpg (jpeg), png, gif, tiff, bmp, webp.
bool IsItImageExtension(const QString& ext);
// Lower-cased, trimmed, one leading "." removed: the text when it is 1..5 letters a-z or digits (or
// empty), else "".
QString NormaliseFExtension(const QString& ext);
// One of the 47 extensions the program knows (3 or 4 characters, any letter case).
bool IsItFileExtension(const QString& Str);

}  // namespace korvel
