#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// GIF files through giflib: the number of pictures in a file and the encoding of one picture (Qt
// reads GIF but cannot write it).
namespace korvel {

// How many pictures (frames) the GIF data holds, counting no further than `stopAt`; 0 for data that is
// no readable GIF. Decodes no picture. Never raises.
int gifFrameCount(const QByteArray& gif, int stopAt = 2);

// One picture as a GIF file: at most 256 colours (quantised when it has more), pixels less than half
// opaque made the transparent colour. std::nullopt for a null image or an encoder error. Never raises.
std::optional<QByteArray> encodeGif(const QImage& image);

}  // namespace korvel
