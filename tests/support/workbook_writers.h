#pragma once

// Writers of small and large workbooks for the tests, the benchmark and the fuzz seeds: XLS workbook
// streams (BIFF5 or BIFF8) in an OLE compound file, and XLSX packages.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <utility>
#include <variant>

namespace korvel::workbooks {

// Little-endian numbers appended to a record or a container.
void put16(QByteArray& b, quint16 v);
void put32(QByteArray& b, quint32 v);

enum class Biff { V5, V8 };

// The records of an XLS workbook stream: the globals, then one worksheet with the cells added.
class XlsStreamWriter {
public:
    explicit XlsStreamWriter(Biff version = Biff::V8) : version_(version) {}

    void setDate1904(bool on) { date1904_ = on; }
    // The code page of BIFF5 byte strings (1251 unless set).
    void setCodePage(quint16 codePage) { codePage_ = codePage; }
    // Largest record body; the shared strings go on in CONTINUE records past it.
    void setMaxRecordData(int bytes) { maxRecordData_ = bytes; }
    // A chart sheet before the worksheet in the workbook (the reader must pass it by).
    void addChartSheetFirst() { chartFirst_ = true; }

    // The style index of cells shown with the number format `code` (a format of the workbook's own),
    // or with the built-in format `builtinId`.
    quint16 styleWithFormat(const QString& code);
    quint16 styleWithBuiltinFormat(quint16 builtinId);

    void number(quint16 row, quint16 col, double value, quint16 style = 0);
    void rk(quint16 row, quint16 col, qint32 integer, bool hundredths = false, quint16 style = 0);
    void mulRk(quint16 row, quint16 firstCol, const QList<qint32>& integers, quint16 style = 0);
    // A text as a shared string (BIFF8) or a LABEL record (BIFF5).
    void text(quint16 row, quint16 col, const QString& text);
    void label(quint16 row, quint16 col, const QString& text);
    void richText(quint16 row, quint16 col, const QString& text);
    void boolean(quint16 row, quint16 col, bool value);
    void error(quint16 row, quint16 col, quint8 code);
    void formulaNumber(quint16 row, quint16 col, double value, quint16 style = 0);
    // The text comes in a STRING record; with `splitAt` > 0 its characters from there on go into a
    // CONTINUE record.
    void formulaText(quint16 row, quint16 col, const QString& text, int splitAt = 0);
    void formulaBoolean(quint16 row, quint16 col, bool value);
    void formulaError(quint16 row, quint16 col);
    // Any record into the worksheet as it stands.
    void record(quint16 type, const QByteArray& data);

    QByteArray stream() const;

private:
    QByteArray string(const QString& text, bool shortCount) const;
    QByteArray sstRecords() const;
    QByteArray cellHead(quint16 row, quint16 col, quint16 style) const;
    QByteArray formula(quint16 row, quint16 col, quint16 style, const QByteArray& result) const;

    Biff version_;
    bool date1904_ = false;
    bool chartFirst_ = false;
    quint16 codePage_ = 1251;
    int maxRecordData_ = 8224;
    QList<std::pair<quint16, QString>> formats_;  // id, code
    QList<quint16> styleFormats_;                 // number format of each cell style after the first 16
    QStringList sst_;
    QHash<QString, quint32> sstIndex_;
    QByteArray sheet_;
};

// An OLE compound file holding `streams` (name, bytes); streams under 4096 bytes go into the mini
// stream, as spreadsheet programs write them, and files past a few MB get 4096-byte sectors.
QByteArray compoundFile(const QList<std::pair<QString, QByteArray>>& streams);

// An XLSX workbook with one worksheet of `rowCount` rows; `row(r)` gives the cells of row r (from 1),
// texts as shared strings and numbers as numbers. False with `error` when it cannot be written.
using XlsxCell = std::variant<QString, double>;
bool writeXlsx(const QString& path, int rowCount, const std::function<QList<XlsxCell>(int)>& row, QString* error = nullptr);

}  // namespace korvel::workbooks
