/*
 * Builds the image-search address for a cell text and reads a picture address back from the
 * element report that elementReportScript makes a page alert. The script writes a marker, then the
 * node name of the element under the point and its attributes as "name = value" lines.
 * attributeLines cuts those lines out, and pictureFromElementReport picks the address from them
 * according to the service.
 */
#include "web/image_picker_search.h"

#include "rules/html_extraction.h"
#include "workbook/text_helpers.h"

#include <QUrl>

namespace korvel {

namespace {

// Must match the prefix that the script built in elementReportScript puts before its report.
const QString kReportStart = QStringLiteral("[WM][HierarchyList]:");

// The attribute lines of the first element of a report; empty when there is none.
QStringList attributeLines(const QString& report)
{
    const int start = report.indexOf(kReportStart);
    if (start < 0)
        return {};
    // Only the first non-empty element part is read; a part without "[IS]" yields no lines. The
    // four characters of "[IS]" are skipped, and the trailing "{br}" leaves an empty last line.
    for (const QString& part : report.mid(start + kReportStart.size()).split(QStringLiteral("[ES]"))) {
        if (part.isEmpty())
            continue;
        const int is = part.indexOf(QStringLiteral("[IS]"));
        if (is < 0)
            return {};
        return part.mid(is + 4).split(QStringLiteral("{br}"));
    }
    return {};
}

}  // namespace

QString imageSearchAddress(ImageSearchService service, const QString& cellText)
{
    // The trimmed cell text is percent-encoded as a whole, spaces included, so it fits as one
    // query value.
    const QString query = QString::fromLatin1(QUrl::toPercentEncoding(ClearStringTails(cellText)));
    if (service == ImageSearchService::Yandex)
        return QStringLiteral("https://yandex.ru/images/search?text=") + query;
    return QStringLiteral("https://www.google.com/search?q=") + query +
           QStringLiteral("&newwindow=1&source=lnms&tbm=isch&sa=X");
}

QString elementReportScript(int x, int y)
{
    return QStringLiteral("function getElementAttributesList(Element){var r='';"
                          "try{for(var i=0;i<Element.attributes.length;i++){var a=Element.attributes[i];"
                          "r+=a.name+' = '+a.value+'{br}';}}catch(e){}return r;}\n"
                          "var elementMouseIsOver = document.elementFromPoint(%1, %2);\n"
                          "var resultdata='[WM][HierarchyList]:';\n"
                          "if(elementMouseIsOver){resultdata+='[ES]'+elementMouseIsOver.nodeName+'[IS]'+"
                          "getElementAttributesList(elementMouseIsOver);}\n"
                          "alert(resultdata);")
        .arg(x)
        .arg(y);
}

PickedPicture pictureFromElementReport(const QString& report, ImageSearchService service)
{
    for (const QString& line : attributeLines(report)) {
        // The first line starting with "src" decides, so a "srcset" line before "src" is the one
        // read. An empty value ends the search with Nothing rather than trying later lines.
        if (service == ImageSearchService::Google && line.startsWith(u"src")) {
            // Lines read "name = value", so the text after the first "=" trims to the value.
            const QString value = ClearStringTails(line.mid(line.indexOf(u'=') + 1));
            if (value.startsWith(u"data:image/"))
                return {PickedPicture::DataPicture, QString()};
            if (value.isEmpty())
                return {};
            return {PickedPicture::Address, value};
        }
        if (service == ImageSearchService::Yandex && line.startsWith(u"href")) {
            const QString part = ClearStringTails(GETMainContentForExtendedReplaceFunction(
                QStringLiteral("[GETHTML]:[0]&img_url=|||[0]&"), line));
            // The parameter text taken out by the pattern is percent-decoded as UTF-8 to give the
            // picture address.
            const QString address = ClearStringTails(QUrl::fromPercentEncoding(part.toUtf8()));
            if (address.isEmpty())
                return {};
            return {PickedPicture::Address, address};
        }
    }
    return {};
}

}  // namespace korvel
