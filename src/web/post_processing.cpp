/*
 * Sends the cells of one column of the active sheet to a user's script by HTTP POST and writes
 * each answer back into its cell. runPostProcessing builds the address once, then, inside the
 * active sheet's change frame, walks the rows and hands each cell to postCell while window events
 * are pumped. postCell builds the form from the cell and tries twice at most. One cancel flag, set
 * from the pump callback when stop or t_MainGaugeStop is seen, ends a request or pause under way.
 * The counts land in the summary that postProcessingSummaryText renders.
 */
#include "web/post_processing.h"

#include "net/http_post.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/numbers.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"

namespace korvel {

QString postScriptAddress(const QString& address)
{
    QString url = ClearStringTails(address);
    if (!url.toLower().startsWith(QStringLiteral("http")))
        url.prepend(QStringLiteral("http://"));
    return URLEncodeToParsing(url, true);
}

QString postFieldName(const QString& name)
{
    QString n = name;
    // The name is followed by "=" in the post-data text, so an "=" inside it would move where the
    // value starts.
    n.remove(u'=');
    return ClearStringTails(n);
}

std::optional<QString> postCell(Transfer& transfer, const QString& url, const QString& cell,
                                const PostProcessingSettings& settings, const std::atomic<bool>* cancel)
{
    PostRequest request;
    // The cell is the value of the one field, and its own post-data blocks count; it never names a
    // local file to send.
    const QString postdata = postFieldName(settings.fieldName) + QStringLiteral("=[FIELDVALUE]") + cell
                             + QStringLiteral("[/FIELDVALUE]");
    AdvancedADDFormFieldsToaCLSRequest(request, postdata, true, false);
    if (settings.utf8)
        request.charset = QStringLiteral("utf-8");
    TransferOptions options = settings.options;
    options.userAgent = kPostUserAgent;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QByteArray body;
        const TransferResult r = transfer.post(url, request, options, &body);
        // Only a finished transfer with a 2xx status gives an answer; a 404 or 500 counts as a
        // failure, the same as a network error.
        if (r.ok && r.status >= 200 && r.status <= 299)
            return decodePostAnswer(body, settings.utf8);
        // No second try after a cancel, and none when the pause was broken off by the cancel flag.
        if (r.cancelled || attempt == 2 || !sleepUnlessCancelled(settings.retryPauseMs, cancel))
            break;
    }
    return std::nullopt;
}

PostProcessingSummary runPostProcessing(Sheets& model, const PostProcessingSettings& settings,
                                        const std::atomic<bool>& stop)
{
    PostProcessingSummary summary;
    const QString url = postScriptAddress(settings.address);
    // Set by the stop button or by closing the progress window; ends a request that is under way.
    std::atomic<bool> cancel{false};
    host().showProgress();
    model.changeActiveSheetIf([&](StringGrid& SG) {
        // A column outside the grid has no cells to send.
        const bool inside = settings.column >= 1 && settings.column < SG.colCount();
        const int last = inside ? getlastcellinrow(SG, settings.column) : 0;
        const int first = std::max(1, settings.firstRow);
        Transfer transfer(&cancel);
        for (int row = first; row <= last; ++row) {
            host().pump();
            if (stop || t_MainGaugeStop) {
                summary.stopped = true;
                break;
            }
            // With first 2 and last 11 the divisor is 10: row 2 shows 0%, row 7 shows 50%.
            host().setProgress(roundToInt(double(row - first) / std::max(1, last - first + 1) * 100.0));
            const QString cell = SG.cell(settings.column, row);
            std::optional<QString> answer;
            // The second callback runs while the request waits, so a stop turns into the cancel
            // flag that ends the transfer or its pause.
            runWhilePumping([&] { answer = postCell(transfer, url, cell, settings, &cancel); },
                            [&] {
                                if (stop || t_MainGaugeStop)
                                    cancel = true;
                            });
            // A row broken off this way is not counted in rows or failed.
            if (!answer && (stop || t_MainGaugeStop)) {
                summary.stopped = true;  // the request was broken off: the row was not processed
                break;
            }
            ++summary.rows;
            if (!answer) {
                ++summary.failed;
                continue;
            }
            // An answer equal to the cell leaves it and the changed count alone.
            if (*answer != cell) {
                SG.setCell(settings.column, row, *answer);
                ++summary.changed;
            }
        }
        // False leaves the undo as it was when no answer changed a cell.
        return summary.changed > 0;
    }, true);
    host().closeProgress();
    return summary;
}

QString postProcessingSummaryText(const PostProcessingSummary& summary)
{
    QString text = QStringLiteral("Обработано строк: %1, изменено ячеек: %2, ошибок: %3")
                       .arg(summary.rows)
                       .arg(summary.changed)
                       .arg(summary.failed);
    if (summary.stopped)
        text += QStringLiteral(", остановлено");
    return text;
}

}  // namespace korvel
