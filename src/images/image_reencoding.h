#pragma once

#include <QString>

// Resizing, mirroring and re-encoding of downloaded images in place.
namespace korvel {

// The settings of the image processing window, as read at the start of a run.
struct ImageProcessingSettings {
    enum Mode { MaxWidth = 1, MaxHeight = 2, BothMaximal = 3, SetSize = 4 };
    bool resize = true;
    int mode = MaxWidth;
    int width = 500;
    int height = 500;
    bool keepProportions = true;
    bool widthLeads = true;
    int quality = 75;  // 0..100, for every encoder
    bool mirror = false;
    bool convertToJpg = false;
};

// The new size of a W × H image: the maximal modes only shrink, the set-size mode may enlarge; scaled
// sides are rounded half to even. A side that cannot be computed keeps the size reached so far.
void GETNEWDFIMAGEDIMENSIONS(const ImageProcessingSettings& settings, int W, int H, int& NewW, int& NewH);

// Re-encodes the image at FilePath in place (resized, mirrored, on white and as JPEG when converting)
// with the encoder of `ext` (bmp, jpg/jpeg, gif, tiff, png); returns "jpg" when converting, else ext.
// GIF is written with giflib (at most 256 colours, transparency kept); an animated GIF is left as it
// is and `note` (optional) gets a line saying so. The new file replaces the old one only once it is
// written whole; a file that cannot be read and an extension without an encoder leave it as it was,
// and so does a new file that cannot be written, with a line in `note` saying why. Never raises or
// reports.
QString ReCompressDownloadedImage(const ImageProcessingSettings& settings, const QString& FilePath, const QString& ext,
                                  QString* note = nullptr);

}  // namespace korvel
