#pragma once

#include "images/image_renaming.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace korvel {

// " Переименование картинок": renames the image files listed in a column of the active sheet after
// the product names of another column and rewrites the cells with the new names.
class ImageRenamingWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImageRenamingWindow(Sheets& model, QWidget* parent = nullptr);

    ImageRenamingSettings settings() const;

public slots:
    void showWindow();
    // "Переименовать картинки": the run, then its summary in a message.
    void run();
    // The folder button: with Ctrl held opens the folder (made when missing), else chooses it.
    void folderButtonClicked();

private:
    Sheets& model_;
    QSpinBox* imagesColumn_;
    QSpinBox* firstRow_;
    QSpinBox* lastRow_;
    QSpinBox* namesColumn_;
    QSpinBox* maxLength_;
    QLineEdit* separator_;
    QLineEdit* folder_;
    QCheckBox* keepFolders_;
};

}  // namespace korvel
