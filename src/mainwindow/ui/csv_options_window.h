#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace korvel {

// The CSV options window "Form3": the program-wide load and save options. Its controls are the
// options: every change is copied into csvOptions() at once, so every reader sees what the window
// shows. Its controls are stored in the project file (tags "F3_...").
class CsvOptionsWindow : public QWidget {
    Q_OBJECT
public:
    explicit CsvOptionsWindow(QWidget* parent = nullptr);

    // Shows the window (brought to the front when already shown).
    void showWindow();

private:
    void buildControls();
    void bindSettings();
    // The controls into csvOptions().
    void storeOptions();

    QRadioButton* loadAuto_;
    QRadioButton* loadAnsi_;
    QRadioButton* loadUtf8_;
    QLineEdit* loadSeparator_;
    QLineEdit* loadContainer_;
    QRadioButton* saveAuto_;
    QRadioButton* saveAnsi_;
    QRadioButton* saveUtf8_;
    QLineEdit* saveSeparator_;
    QLineEdit* saveContainer_;
    QCheckBox* numbersBare_;
    QCheckBox* writeBom_;
};

}  // namespace korvel
