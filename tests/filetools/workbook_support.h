/*
 * Builds a minimal XLSX package from hand-written row XML. cell makes one inline-string cell
 * element, the caller joins cells into <row> elements, and writeWorkbook wraps those rows into the
 * first worksheet.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <zip.h>

#include <utility>

namespace korvel {

// A workbook whose first worksheet holds `rows` (inline strings, "<row>" elements).
inline void writeWorkbook(const QString& path, const QByteArray& rows)
{
    // The shared prefix of the relationship type URIs; chopped(1) drops its trailing slash to form
    // the namespace of the r: attributes.
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Five parts chain the package: the root relationship points to the workbook, whose sheet rId1
    // resolves through the workbook relationships to sheet1.xml.
    const QList<std::pair<QString, QByteArray>> parts = {
        {u"[Content_Types].xml"_qs, "<?xml version=\"1.0\"?><Types/>"},
        {u"_rels/.rels"_qs, "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel +
                                "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {u"xl/workbook.xml"_qs, "<workbook xmlns:r=\"" + rel.chopped(1) +
                                    "\"><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {u"xl/_rels/workbook.xml.rels"_qs, "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel +
                                               "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {u"xl/worksheets/sheet1.xml"_qs,
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows +
             "</sheetData></worksheet>"},
    };
    int err = 0;
    // ZIP_TRUNCATE empties a file already at the path, so the same name can be written again.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : parts) {
        // With freep 0 the source does not own data, and parts stays alive until zip_close reads
        // the buffers.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

inline QByteArray cell(const char* ref, const QString& text)
{
    // xml:space="preserve" keeps the spaces of blank and padded texts, which the conversion tests
    // depend on.
    return "<c r=\"" + QByteArray(ref) + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text.toUtf8() +
           "</t></is></c>";
}

}  // namespace korvel
