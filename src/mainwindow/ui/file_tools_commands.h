#pragma once

#include <QObject>

namespace korvel {

class BatchWindow;
class BigFileSplitWindow;
class CategorySplitWindow;
class CompareFilesWindow;
class CsvFileManagerWindow;
class MainWindow;
class MergeFilesWindow;
class WorkbookConversionWindow;

// The main window's commands of the CSV file tools: "&Сравнить два CSV" (CSV1) shows the compare
// window "Form2", "ToolButton20" the merge window "Form21", "ToolButton62" the file manager "Form50",
// "ToolButton19" the split by category "Form20", "CSV1GB1" (and "ToolButton11") the big-file splitter
// "Form10", "ToolButton32" the batch processing "Form35" (with its "[FILTERROWS]" settings "Form65"),
// "N10" the workbook converter "Form9".
class FileToolsCommands : public QObject {
    Q_OBJECT
public:
    explicit FileToolsCommands(MainWindow& window);

    CompareFilesWindow* compareWindow() const { return form2_; }
    MergeFilesWindow* mergeWindow() const { return form21_; }
    CsvFileManagerWindow* fileManager() const { return form50_; }
    CategorySplitWindow* splitWindow() const { return form20_; }
    BigFileSplitWindow* bigFileSplitter() const { return form10_; }
    BatchWindow* batchWindow() const { return form35_; }
    WorkbookConversionWindow* converter() const { return form9_; }

private:
    CompareFilesWindow* form2_;
    MergeFilesWindow* form21_;
    CsvFileManagerWindow* form50_;
    CategorySplitWindow* form20_;
    BigFileSplitWindow* form10_;
    BatchWindow* form35_;
    WorkbookConversionWindow* form9_;
};

}  // namespace korvel
