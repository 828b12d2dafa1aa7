/*
 * Tests XmlScanner by turning each event into a string, so that whole documents can be compared as
 * token lists. tokensOf reads from a QBuffer until EndOfDocument or Invalid. The cases cover
 * entity and line-ending handling, what is refused, and tokens that span the scanner's read
 * blocks.
 */
#include "workbook/xml_scanner.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QBuffer>

using namespace korvel;

namespace {

// The tokens of a document written out: "<name a=value>", "</name>", "'text'", "END" or "INVALID".
QStringList tokensOf(const QByteArray& xml, const QList<QByteArray>& attributes = {})
{
    QBuffer device;
    device.setData(xml);
    device.open(QIODevice::ReadOnly);
    XmlScanner scanner(&device);
    QStringList out;
    for (;;) {
        switch (scanner.next()) {
        case XmlScanner::StartElement: {
            QString tag = u'<' + QString::fromUtf8(scanner.name());
            // An attribute is listed only if it is present and its raw value is non-empty.
            for (const QByteArray& a : attributes)
                if (!scanner.attribute(a).isNull() && !scanner.rawAttribute(a).isEmpty())
                    tag += u' ' + QString::fromUtf8(a) + u'=' + scanner.attribute(a);
            out << tag + u'>';
            break;
        }
        case XmlScanner::EndElement: out << u"</"_qs + QString::fromUtf8(scanner.name()) + u'>'; break;
        case XmlScanner::Text: out << u'\'' + scanner.text() + u'\''; break;
        case XmlScanner::EndOfDocument: out << u"END"_qs; return out;
        case XmlScanner::Invalid: out << u"INVALID"_qs; return out;
        }
    }
}

TEST(XmlScanner, ReadsTheXmlOfSpreadsheetParts)
{
    const std::pair<QByteArray, QStringList> cases[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<x:root a='1&amp;2' b=\"&#x41;\"><!-- note --><c/>a&lt;b&#13;c</x:root>\n",
         {u"<root a=1&2 b=A>"_qs, u"<c>"_qs, u"</c>"_qs, u"'a<b\rc'"_qs, u"</root>"_qs, u"END"_qs}},
        {"<r><t>line\r\nnext\rlast</t><t><![CDATA[<&amp;>]]></t><t>&unknown; & x</t></r>",
         {u"<r>"_qs, u"<t>"_qs, u"'line\nnext\nlast'"_qs, u"</t>"_qs, u"<t>"_qs, u"'<&amp;>'"_qs, u"</t>"_qs,
          u"<t>"_qs, u"'&unknown; & x'"_qs, u"</t>"_qs, u"</r>"_qs, u"END"_qs}},
        {"<r a=\"x>y\">т</r>", {u"<r a=x>y>"_qs, u"'т'"_qs, u"</r>"_qs, u"END"_qs}},
        // Ampersands without an end stay as they are (and are passed in one sweep).
        {"<r>" + QByteArray(200000, '&') + "</r>", {u"<r>"_qs, u'\'' + QString(200000, u'&') + u'\'', u"</r>"_qs, u"END"_qs}},
        // Not well-formed, or a document type that could expand entities: refused.
        {"<r><c>1</c>", {u"<r>"_qs, u"<c>"_qs, u"'1'"_qs, u"</c>"_qs, u"INVALID"_qs}},
        {"<!DOCTYPE r [<!ENTITY a \"aaaa\">]><r>&a;</r>", {u"INVALID"_qs}},
        {"<r/><r/>", {u"<r>"_qs, u"</r>"_qs, u"INVALID"_qs}},
        {"text<r/>", {u"INVALID"_qs}},
        {"<r a=1/>", {u"INVALID"_qs}},
        {"</r>", {u"INVALID"_qs}},
        {"", {u"INVALID"_qs}},
    };
    // Only attributes a and b are printed.
    for (const auto& [xml, tokens] : cases)
        EXPECT_EQ(tokensOf(xml, {"a", "b"}), tokens) << xml.constData();
}

TEST(XmlScanner, TokensMayCrossTheBlocksItReads)
{
    // Far more than one read block, with a long text and a long tag in the middle.
    QByteArray xml = "<sst>";
    for (int i = 0; i < 30000; ++i)
        xml += "<si><t>строка " + QByteArray::number(i) + "</t></si>";
    xml += "<si a=\"" + QByteArray(300000, 'q') + "\"><t>" + QByteArray(300000, 'z') + "</t></si></sst>";
    const QStringList tokens = tokensOf(xml);
    // Each of the 30001 si elements gives 5 tokens (<si>, <t>, text, </t>, </si>), plus <sst>,
    // </sst> and END.
    ASSERT_EQ(tokens.size(), 30001 * 5 + 2 + 1);
    // <sst> is token 0 and element i starts at 1 + 5i, so its text is at 3 + 5i.
    EXPECT_EQ(tokens[3 + 5 * 29999], u"'строка 29999'");
    // The long text is followed by </t>, </si>, </sst> and END, so it sits fifth from the end.
    EXPECT_EQ(tokens[tokens.size() - 5], u'\'' + QString(300000, u'z') + u'\'');
    EXPECT_EQ(tokens.last(), u"END");
}

}  // namespace
