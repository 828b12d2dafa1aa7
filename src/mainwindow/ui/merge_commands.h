#pragma once

#include <QObject>

namespace korvel {

class MainWindow;
class MergeTableWindow;
class TitleCompareSettingsWindow;

// The merge of another table into the active sheet: the window "Form41" (with its manual matching
// "Form49" and header transfer "Form64"), shown by the Tools item "CSV5" and the tool button
// "ToolButton61". It loads the added table with the options of the dialog "Form39" and reads the
// title-comparison settings "Form47" of the sort panel.
class MergeCommands : public QObject {
    Q_OBJECT
public:
    // `titleCompare` holds the settings of the title comparison the merge reads at each run.
    MergeCommands(MainWindow& window, TitleCompareSettingsWindow* titleCompare);

    MergeTableWindow* mergeTable() const { return form41_; }

private:
    MergeTableWindow* form41_;
};

}  // namespace korvel
