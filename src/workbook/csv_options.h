#pragma once

#include <QString>

namespace korvel {

// The program-wide load and save options of CSV files, as the CSV options window shows them. The
// window keeps this in step with its controls; readers take the values at the moment of use.
struct CsvOptions {
    int loadEncoding = 3;  // encoding index: 1 automatic, 2 ANSI, 3 UTF-8
    QString loadSeparator = QStringLiteral(";");
    QString loadContainer = QStringLiteral("\"");
    int saveEncoding = 3;
    QString saveSeparator = QStringLiteral(";");
    QString saveContainer = QStringLiteral("\"");
    bool saveNumbersBare = false;  // values of digits, spaces, "-" and "_" written without container
    bool writeBom = true;          // UTF-8 byte-order mark on save
};

// The one set of options of the running program.
CsvOptions& csvOptions();

// 2 when ANSI is the chosen save encoding, else 3 (the automatic choice counts as UTF-8 here).
int GETSaveEncodingType();

}  // namespace korvel
