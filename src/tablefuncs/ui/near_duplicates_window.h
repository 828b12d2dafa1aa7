#pragma once

#include "tablefuncs/near_duplicates.h"
#include "workbook/list_rows.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace korvel {

class NearDupKeepListWindow;
class Sheets;

// "NoDups" (Form52): finds titles of one column that may name the same product, lists for the chosen
// title the titles sharing words with it, records duplicates into groups by keys and marks them in
// the sheet the titles came from.
class NearDuplicatesWindow : public QWidget {
    Q_OBJECT
public:
    explicit NearDuplicatesWindow(Sheets& model, QWidget* parent = nullptr);

    NearDupKeepListWindow* keepListWindow() const { return form53_; }
    const NearDupTitles& titles() const { return titles_; }
    // t_F52LB1ColorsData: the grade of each title (-1 recorded as a duplicate).
    const std::vector<int>& grades() const { return grades_; }
    const NearDuplicateGroups& groups() const { return groups_; }
    const std::vector<NearDupCandidate>& candidates() const { return candidates_; }

    // "Получить данные": loads the titles of the active sheet and grades them.
    void load();
    // "Перекрасить": grades the loaded titles again.
    void grade();
    // "Отметить дубли".
    int mark();
    // A click on title `index` of ListBox1: it becomes current and its candidates are listed.
    void selectTitle(int index);

    // The colour of a title or a candidate of the given grade; invalid for none.
    static QColor gradeColour(int grade);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectListBox1Item();
    void recordFocusedCandidate();
    void openFocusedCandidate();
    void DrawCompareWords(const QString& Title1, const QString& Title2);
    // The captions and the blank picture that stand before any pair is compared.
    void clearComparison();
    void paintTitles();
    void selectRowInSheet(int row);

    Sheets& model_;
    NearDupKeepListWindow* form53_;
    QListWidget* titlesList_;      // ListBox1
    QListWidget* groupsList_;      // ListBox3
    QListWidget* candidatesList_;  // ListBox2
    QLabel* image_;                // Image1
    QLabel* title1_;               // Label2
    QLabel* title2_;               // Label3
    QSpinBox* column_;
    QSpinBox* headerRows_;
    QSpinBox* markColumn_;
    QCheckBox* latinOnly_;
    QPushButton* loadButton_;
    QPushButton* gradeButton_;
    QPushButton* stopButton_;
    QProgressBar* gauge_;

    NearDupTitles titles_;
    ListRows taken_;  // the sheet the titles were read from and its rows then
    std::vector<int> done_;
    std::vector<int> grades_;
    NearDuplicateGroups groups_;
    std::vector<NearDupCandidate> candidates_;
    int current_ = -1;
    bool t_F52_Stop = false;
    bool grading_ = false;
};

}  // namespace korvel
