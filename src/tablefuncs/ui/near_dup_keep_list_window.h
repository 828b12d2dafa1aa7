#pragma once

#include <QSet>
#include <QString>
#include <QWidget>

class QCheckBox;
class QPlainTextEdit;

namespace korvel {

// "Дополнительная настройка" (Form53): the colour words and other Russian words that the near-duplicate
// finder's Latin-only filter keeps.
class NearDupKeepListWindow : public QWidget {
    Q_OBJECT
public:
    explicit NearDupKeepListWindow(QWidget* parent = nullptr);

    // The keep list as the controls hold it now (BuildStopWordsSL).
    QSet<QString> keepList() const;

private:
    QCheckBox* keepColours_;
    QPlainTextEdit* colours_;
    QCheckBox* keepWords_;
    QPlainTextEdit* words_;
};

}  // namespace korvel
