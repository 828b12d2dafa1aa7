#pragma once

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

namespace korvel {

class AltCsvOptionsDialog;
class CsvOptionsWindow;
class MainWindow;

// The file commands of the main window: load, save, save as, load and save as with alternative
// options, the workbook import, the CSV options window and the project and file-association items of
// the File menu "N1". Owns the CSV options window "Form3" and the dialog "Form39".
class FileCommands : public QObject {
    Q_OBJECT
public:
    explicit FileCommands(MainWindow& window);

    CsvOptionsWindow* csvOptionsWindow() const { return form3_; }
    AltCsvOptionsDialog* altOptionsDialog() const { return form39_; }

    // "&Загрузить CSV" (N3): the given files, or those chosen, with the options of Form3.
    void load(const QStringList& files = {});
    // "Загрузить CSV (с указанием разделителей)" (N90): chosen files with the options of Form39.
    void loadWithAlternativeOptions();
    // "Сохранить CSV" (ToolButton2): SaveSG of the active sheet, then the refreshes.
    void save();
    // "Сохранить CSV как..." (N7) and its variant with the options of Form39 (N91).
    void saveAs();
    void saveAsWithAlternativeOptions();
    // "Импортировать XLSX" (N8).
    void importWorkbook();

private:
    MainWindow& window_;
    CsvOptionsWindow* form3_;
    AltCsvOptionsDialog* form39_;
};

}  // namespace korvel
