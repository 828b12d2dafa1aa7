/*
 * Shows the picture file named in t_CachedImageFN in a floating, always-on-top window, with its
 * size and path in the status bar. drawPicture scales it into the label over a grey background
 * with fitPictureRect. GETImageDimensions sets the file and reads its size, and when a preview is
 * asked for it also shows the window and draws the picture. Resizing and the click that widens the
 * window redraw from the same file. F1 emits pickRequested.
 */
#include "images/ui/image_preview_window.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/escape_closes.h"

#include "images/picked_images.h"
#include "workbook/ui/window_manners.h"
#include "workbook/ui/window_placement.h"

#include <QAction>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Background for the parts of the label the picture does not cover, and for the cleared state.
const QColor kGrey(128, 128, 128);


}  // namespace

ImagePreviewWindow::ImagePreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form32"));
    keepOnScreenWhenShown(this);
    setWindowTitle(QStringLiteral("AnImagePreView"));
    picture_ = new ClickableLabel(QString(), this);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setCursor(Qt::PointingHandCursor);
    picture_->setMinimumSize(1, 1);
    // With an ignored size policy, the pixmap does not force the window's size. Each drawing is
    // made at the label's current size instead.
    picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("StatusBar1"));
    status_->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(picture_, 1);
    layout->addWidget(status_);
    resize(320, 300);

    closeOnEscape(this, "Esc");
    auto* pick = new QAction(this);
    pick->setObjectName(QStringLiteral("MakeF1"));
    pick->setShortcut(Qt::Key_F1);
    connect(pick, &QAction::triggered, this, &ImagePreviewWindow::pickRequested);
    addAction(pick);
    connect(picture_, &ClickableLabel::clicked, this, &ImagePreviewWindow::toggleWide);
}

void ImagePreviewWindow::showEvent(QShowEvent* event)
{
    // Placed only on the first show; later shows keep the position the user left.
    if (!placed_) {
        placed_ = true;
        // Top 0, the right edge on the work area's right edge; the frame counts.
        const QRect area = workArea(this);
        QRect frame = expectedFrame(this);
        // area.left() + area.width() - 1 is the area's last pixel column: with left 0 and width
        // 1920 the frame's right edge is at 1919.
        frame.moveTopRight(QPoint(area.left() + area.width() - 1, area.top()));
        placeFrame(this, frame);
    }
    QWidget::showEvent(event);
}

void ImagePreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Nothing is drawn before a file has been set.
    if (!t_CachedImageFN.isEmpty())
        drawPicture();
}

void ImagePreviewWindow::toggleWide()
{
    if (!wide_) {
        // The normal frame is saved before widening to the whole work area, and the second click
        // restores it.
        saved_ = frameGeometry();
        placeFrame(this, workArea(this));
    } else {
        placeFrame(this, saved_);
    }
    wide_ = !wide_;
    drawPicture();
}

void ImagePreviewWindow::clearPicture()
{
    status_->clearMessage();
    status_->setToolTip(QString());
    QPixmap grey(picture_->size());
    grey.fill(kGrey);
    picture_->setPixmap(grey);
}

void ImagePreviewWindow::drawPicture()
{
    QImageReader reader(t_CachedImageFN);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    QPixmap canvas(picture_->size());
    canvas.fill(kGrey);
    if (!image.isNull()) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fitPictureRect(image.size(), canvas.size()), image);
    }
    picture_->setPixmap(canvas);
}

void ImagePreviewWindow::GETImageDimensions(const QString& LocalFN, int& LX, int& LY, int WhereToPreViewIndex)
{
    // "[CACHEDLFN]" keeps the file set earlier instead of replacing it.
    if (LocalFN != u"[CACHEDLFN]")
        t_CachedImageFN = LocalFN;
    // Only LX is reset. For an unreadable file LX is 0, and LY keeps the value the caller passed.
    LX = 0;
    const bool preview = WhereToPreViewIndex == 1;
    // Index 1 means preview: the old picture is greyed out and events are processed, so it
    // disappears before a slow read.
    if (preview) {
        clearPicture();
        QCoreApplication::processEvents();
    }
    const QSize size = readImageSize(t_CachedImageFN);
    if (!size.isValid() || size.isEmpty())
        return;
    LX = size.width();
    LY = size.height();
    // Without a preview only the size is reported; the window is neither shown nor redrawn.
    if (!preview)
        return;
    const QString text = QStringLiteral("%1x%2 (%3)").arg(LX).arg(LY).arg(t_CachedImageFN);
    status_->showMessage(text);
    status_->setToolTip(text);
    showOnScreen(this);
    drawPicture();
}

}  // namespace korvel
