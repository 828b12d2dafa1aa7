#include "workbook/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

namespace korvel {

namespace {

// The context menu of every QScintilla editor (Undo, Redo, Cut, Copy, Paste, Delete, Select All):
// QScintilla comes with no Russian catalogue, so its items get the words of Qt's own text fields.
class ScintillaMenuTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "QsciScintilla") != 0)
            return {};
        for (const auto& [english, russian] : kItems) {
            if (qstrcmp(sourceText, english) == 0)
                return QString::fromUtf8(russian);
        }
        return {};
    }
    bool isEmpty() const override { return false; }

private:
    static constexpr std::pair<const char*, const char*> kItems[] = {
        {"&Undo", "&Отменить действие"}, {"&Redo", "&Повторить действие"}, {"Cu&t", "&Вырезать"},
        {"&Copy", "&Копировать"},        {"&Paste", "В&ставить"},          {"Delete", "Удалить"},
        {"Select All", "Выделить всё"},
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
    auto* editors = new ScintillaMenuTranslator(&app);
    if (QCoreApplication::installTranslator(editors))
        installed << editors;
    else
        delete editors;
    return installed;
}

}  // namespace korvel
