#pragma once

#include "tablefuncs/title_compare.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace korvel {

// "Advanced String Comparsion": the settings of the title comparison that the merge, the row filter
// and the duplicate rows read at each run, and a test of two strings.
class TitleCompareSettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit TitleCompareSettingsWindow(QWidget* parent = nullptr);

    // The settings as the controls hold them now.
    TitleCompareSettings settings() const;

public slots:
    // Shows the window (not modal) and brings it to the front.
    void showWindow();

private:
    void runTest();

    QRadioButton* skuButtons_[3];
    QRadioButton* wordButtons_[3];
    QPlainTextEdit* replaceRules_;
    QPlainTextEdit* removeWords_;
    QSpinBox* minWords_;
    QLineEdit* title1_;
    QLineEdit* title2_;
    QLabel* result_;
};

}  // namespace korvel
