#pragma once

#include "net/transfer.h"

#include <QString>

#include <atomic>
#include <optional>

// The processing of one column of the active sheet by a user's script: every cell is posted as one
// form field and replaced by the script's answer.
namespace korvel {

class Sheets;

inline const QString kPostUserAgent =
    QStringLiteral("Mozilla/5.0 (Windows NT 6.1; Win64; x64; rv:72.0) Gecko/20100101 Firefox/72.0");

struct PostProcessingSettings {
    int column = 3;
    int firstRow = 2;
    QString address;                          // the script's address as typed
    QString fieldName = QStringLiteral("data");
    bool utf8 = true;
    int retryPauseMs = 1000;                  // before the second try of a failed request
    TransferOptions options;
};

struct PostProcessingSummary {
    int rows = 0;     // rows sent
    int changed = 0;  // cells the answers changed
    int failed = 0;   // requests that failed twice: their cells were kept
    bool stopped = false;
};

// The address as it is posted to: trimmed, "http://" in front unless it starts with "http", special
// letters and spaces percent-encoded, a "#" part cut off.
QString postScriptAddress(const QString& address);
// The field name without any "=", trimmed.
QString postFieldName(const QString& name);

// Posts one cell as the post-data text "name=[FIELDVALUE]cell[/FIELDVALUE]": the trimmed cell is the
// value of the field (no field when the name or the trimmed cell is empty), a "[JSONREQUEST]" block of
// the cell is the JSON body (sent with the field as a multipart form when the rest of the cell gives
// one), "[SUBMITFILE]" lines of the cell read no file. A second try follows after
// `retryPauseMs` when the first failed.
// The answer as the cell takes it, or std::nullopt when both tries failed (an HTTP error status counts
// as a failure) or the post was cancelled (`cancel` also ends the pause). Never raises or reports.
std::optional<QString> postCell(Transfer& transfer, const QString& url, const QString& cell,
                                const PostProcessingSettings& settings, const std::atomic<bool>* cancel = nullptr);

// Posts the cells of the column from the first row to its last non-empty cell, one request at a time,
// and writes each answer into its cell, inside the change frame of the active sheet (undo snapshot;
// marked changed when an answer changed a cell; the undo left as it was when none did). A failed request keeps its cell and is counted.
// Shows the progress window; `stop`, t_MainGaugeStop (closing the progress window) end the run, also
// in the middle of a request; window events run while a request waits. Never reports.
PostProcessingSummary runPostProcessing(Sheets& model, const PostProcessingSettings& settings,
                                        const std::atomic<bool>& stop);

// "Обработано строк: N, изменено ячеек: M, ошибок: K" (and ", остановлено" when stopped).
QString postProcessingSummaryText(const PostProcessingSummary& summary);

}  // namespace korvel
