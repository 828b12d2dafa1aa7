/*
 * Reads and sets single fill indices of a sheet's ragged colour overlay, giving 0 past any edge
 * and growing rows on a write, and converts the whole overlay to and from its comma-and-dot text.
 */
#include "workbook/colour_overlay.h"

namespace korvel {

int overlayColor(const ColorOverlay& overlay, int Y, int X)
{
    if (Y < 0 || X < 0 || std::size_t(Y) >= overlay.size())
        return 0;
    const auto& row = overlay[std::size_t(Y)];
    return std::size_t(X) < row.size() ? row[std::size_t(X)] : 0;
}

void setOverlayColor(ColorOverlay& overlay, int Y, int X, int ColorIndex)
{
    if (Y < 0 || X < 0)
        return;
    // New rows start empty; only the row written to is padded with zeros up to X.
    if (overlay.size() <= std::size_t(Y))
        overlay.resize(std::size_t(Y) + 1);
    auto& row = overlay[std::size_t(Y)];
    if (row.size() <= std::size_t(X))
        row.resize(std::size_t(X) + 1, 0);
    row[std::size_t(X)] = ColorIndex;
}

QString overlayToText(const ColorOverlay& overlay)
{
    QString text;
    for (const auto& row : overlay) {
        for (const std::int32_t value : row) {
            text += QString::number(value);
            text += u',';
        }
        text += u'.';
    }
    return text;
}

bool overlayFromText(const QString& Str, ColorOverlay& overlay, QString& error)
{
    overlay.clear();
    error.clear();
    // Any comma makes row 0 exist from the start.
    if (Str.contains(u','))
        overlay.emplace_back();
    qsizetype start = 0;
    std::size_t r = 0;
    for (qsizetype k = 0; k < Str.size(); ++k) {
        const QChar ch = Str[k];
        if (ch == u',') {
            const QStringView value = QStringView(Str).mid(start, k - start);
            start = k + 1;
            // Empty values, as between two adjacent commas, are skipped.
            if (value.isEmpty())
                continue;
            bool ok = false;
            const int number = value.toInt(&ok);
            if (!ok) {
                error = QStringLiteral("'%1' is not a valid integer value").arg(value.toString());
                return false;
            }
            if (overlay.size() <= r)
                overlay.resize(r + 1);
            overlay[r].push_back(number);
        } else if (ch == u'.') {
            start = k + 1;
            ++r;
            // A dot always adds a row: "1,2,." reads as {1,2} followed by an empty row, and digits
            // before a dot with no comma after them are dropped.
            overlay.resize(r + 1);
        }
    }
    return true;
}

}  // namespace korvel
