/*
 * Holds the single program-wide set of CSV options and reads its save encoding.
 */
#include "workbook/csv_options.h"

namespace korvel {

CsvOptions& csvOptions()
{
    static CsvOptions options;
    return options;
}

int GETSaveEncodingType()
{
    return csvOptions().saveEncoding == 2 ? 2 : 3;
}

}  // namespace korvel
