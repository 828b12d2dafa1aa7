#include "workbook/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korvel {

namespace {

// Words that Qt's Russian catalogues lack: the context menu of every QScintilla editor (Undo, Redo,
// Cut, Copy, Paste, Delete, Select All), since QScintilla comes with no Russian catalogue, gets the words
// of Qt's own text fields; the file dialog's type of a folder or a drive has no entry in qtbase_ru.
class MissingWordsTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        for (const Word& word : kWords) {
            if (qstrcmp(context, word.context) == 0 && qstrcmp(sourceText, word.english) == 0)
                return QString::fromUtf8(word.russian);
        }
        return {};
    }
    bool isEmpty() const override { return false; }

private:
    struct Word {
        const char* context;
        const char* english;
        const char* russian;
    };
    static constexpr Word kWords[] = {
        {"QsciScintilla", "&Undo", "&Отменить действие"},
        {"QsciScintilla", "&Redo", "&Повторить действие"},
        {"QsciScintilla", "Cu&t", "&Вырезать"},
        {"QsciScintilla", "&Copy", "&Копировать"},
        {"QsciScintilla", "&Paste", "В&ставить"},
        {"QsciScintilla", "Delete", "Удалить"},
        {"QsciScintilla", "Select All", "Выделить всё"},
        {"QAbstractFileIconProvider", "Folder", "Папка"},
        {"QAbstractFileIconProvider", "Drive", "Диск"},
    };
};

}  // namespace

QList<QTranslator*> installRussianQtTranslations(QCoreApplication& app)
{
    // "qt_ru" gathers the catalogues of the Qt modules (qtbase_ru above all) but not the browser's.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QList<QTranslator*> installed;
    for (const QString& catalogue : {QStringLiteral("qt_ru"), QStringLiteral("qtwebengine_ru")}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(catalogue, folder) && QCoreApplication::installTranslator(translator))
            installed << translator;
        else
            delete translator;
    }
    auto* missing = new MissingWordsTranslator(&app);
    if (QCoreApplication::installTranslator(missing))
        installed << missing;
    else
        delete missing;
    return installed;
}

}  // namespace korvel
