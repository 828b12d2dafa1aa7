#pragma once

#include <QString>

// The image picker's two image-search services: the search address for a cell text and the picture
// address read from the report of the page element under the mouse. Nothing here reports or raises.
namespace korvel {

enum class ImageSearchService { Google = 1, Yandex = 2 };

// The search page of `service` for the trimmed cell text, percent-encoded as a query value.
QString imageSearchAddress(ImageSearchService service, const QString& cellText);

// The script that reports the element at client point (x, y): alerts "[WM][HierarchyList]:[ES]" +
// nodeName + "[IS]" + name + " = " + value + "{br}" for each attribute in order.
QString elementReportScript(int x, int y);

struct PickedPicture {
    enum Kind { Nothing, DataPicture, Address } kind = Nothing;
    QString address;
};

// What an element report gives for `service`: Google takes the first attribute line beginning with
// "src" (srcset too), its text after the first "="; a "data:image/" value is a DataPicture. Yandex
// takes the first line beginning with "href" and its "img_url" parameter, percent-decoded. Nothing
// when the report is malformed or no line fits (or the address is empty).
PickedPicture pictureFromElementReport(const QString& report, ImageSearchService service);

}  // namespace korvel
