#pragma once

#include "images/image_download.h"

#include <QWidget>

#include <atomic>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace korvel {

class ClickableLabel;
class FtpSettingsWindow;
class ImageProcessingSettingsWindow;
class Sheets;

// " Скачивание картинок": downloads the images whose addresses stand in a column of the active sheet,
// names, re-encodes and uploads them, and writes their relative names back into the cells. The FTP
// settings (Form18) and the image processing settings (Form19) are read when a run starts.
class ImageDownloadWindow : public QWidget {
    Q_OBJECT
public:
    ImageDownloadWindow(Sheets& model, FtpSettingsWindow* ftp, ImageProcessingSettingsWindow* processing,
                        QWidget* parent = nullptr);

    // The settings as the controls (and the two settings windows) hold them now.
    ImageDownloadSettings settings() const;
    bool isRunning() const { return running_; }
    // The addresses that failed in the run going on, or else in the last one.
    QString failedAddresses() const { return counters_.failedAddresses.text(); }

public slots:
    void showWindow();
    // "скачать картинки": the run, events pumping until the last worker ended.
    void start();
    // "остановить": the workers finish their rows and take no new one.
    void stop() { stop_ = true; }

private:
    void updateStatus();
    void chooseFolder();
    void clearCacheFile();
    void openCacheFile();
    void copyFailedAddresses();
    void togglePanel();

    Sheets& model_;
    FtpSettingsWindow* ftp_;
    ImageProcessingSettingsWindow* processing_;
    QSpinBox* urlColumn_;
    QSpinBox* firstRow_;
    QSpinBox* namesColumn_;
    QLineEdit* separator_;
    QLineEdit* folder_;
    QLineEdit* namePrefix_;
    QLineEdit* linkPrefix_;
    QSpinBox* maxLength_;
    QSpinBox* workers_;
    QSpinBox* filesPerFolder_;
    QToolButton* indexRenaming_;
    QFrame* panel_;
    QToolButton* panelButton_;
    QSpinBox* folderColumn_;
    QLineEdit* spaceReplace_;
    QCheckBox* translit_;
    QCheckBox* reencode_;
    QCheckBox* ftpUpload_;
    QCheckBox* useCache_;
    QCheckBox* saveCache_;
    QLineEdit* cacheFile_;
    QPushButton* startButton_;
    QPushButton* stopButton_;
    QLabel* status_;
    QLabel* ftpStatus_;
    ClickableLabel* copyFailed_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    ImageDownloadCounters counters_;
};

}  // namespace korvel
