#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QStatusBar;

namespace korvel {

class ClickableLabel;

// "AnImagePreView": a small stay-on-top window that shows the last picture the image picker saved,
// fitted into it; a click on the picture fills the work area or restores the window.
class ImagePreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImagePreviewWindow(QWidget* parent = nullptr);

    // Reads the width LX and height LY of a picture file (LX 0 when it is no picture); with
    // WhereToPreViewIndex 1 also shows it here. "[CACHEDLFN]" stands for the last picture read.
    void GETImageDimensions(const QString& LocalFN, int& LX, int& LY, int WhereToPreViewIndex);
    bool isWide() const { return wide_; }
    QString cachedImage() const { return t_CachedImageFN; }

signals:
    // F1 in the preview: the picker's pick command.
    void pickRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void toggleWide();
    void clearPicture();
    void drawPicture();

    ClickableLabel* picture_;
    QStatusBar* status_;
    QString t_CachedImageFN;
    bool wide_ = false;
    bool placed_ = false;
    QRect saved_;
};

}  // namespace korvel
