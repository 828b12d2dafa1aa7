/*
 * Tests how an image-search address is built from a cell's text for each service. It also tests
 * how an element report sent back by the search page yields a picture address, an embedded data
 * picture or nothing, depending on the service.
 */
#include "web/image_picker_search.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(ImagePickerSearch, SearchAddressesEncodeTheCell)
{
    // The cell is trimmed and percent-encoded, including "&" and "#", and the fixed image-search
    // parameters are then appended.
    EXPECT_EQ(imageSearchAddress(ImageSearchService::Google, u"  Чайник & кофе#1 "_qs),
              u"https://www.google.com/search?q=%D0%A7%D0%B0%D0%B9%D0%BD%D0%B8%D0%BA%20%26%20%D0%BA%D0%BE%D1%84%D0%B5%231"
              "&newwindow=1&source=lnms&tbm=isch&sa=X"_qs);
    EXPECT_EQ(imageSearchAddress(ImageSearchService::Yandex, u"a+b?c=d"_qs),
              u"https://yandex.ru/images/search?text=a%2Bb%3Fc%3Dd"_qs);
}

TEST(ImagePickerSearch, PicturesFromElementReports)
{
    struct Case {
        ImageSearchService service;
        const char* report;
        PickedPicture::Kind kind;
        const char* address;
    };
    // For Google, only IMG elements count: src is trimmed, the srcset value is taken whole with
    // its "2x", and a data: source gives DataPicture with no address. For Yandex, only A elements
    // whose href carries img_url count, and that parameter is percent-decoded. Reports of another
    // kind give nothing.
    const Case cases[] = {
        {ImageSearchService::Google, "[WM][HierarchyList]:[ES]IMG[IS]class = x{br}src = https://a.example/1.jpg {br}",
         PickedPicture::Address, "https://a.example/1.jpg"},
        {ImageSearchService::Google, "[WM][HierarchyList]:[ES]IMG[IS]srcset = https://a.example/2.jpg 2x{br}src = b{br}",
         PickedPicture::Address, "https://a.example/2.jpg 2x"},
        {ImageSearchService::Google, "[WM][HierarchyList]:[ES]IMG[IS]src = data:image/gif;base64,R0l{br}",
         PickedPicture::DataPicture, ""},
        {ImageSearchService::Google, "[WM][HierarchyList]:[ES]DIV[IS]class = x{br}", PickedPicture::Nothing, ""},
        {ImageSearchService::Google, "[WM][Other]:[ES]IMG[IS]src = a{br}", PickedPicture::Nothing, ""},
        {ImageSearchService::Yandex,
         "[WM][HierarchyList]:[ES]A[IS]class = x{br}href = /images/search?pos=1&img_url=https%3A%2F%2Fb.example%2F%D1%84.jpg&rpt=simage{br}",
         PickedPicture::Address, "https://b.example/ф.jpg"},
        {ImageSearchService::Yandex, "[WM][HierarchyList]:[ES]A[IS]href = /images/search?pos=1{br}", PickedPicture::Nothing,
         ""},
        {ImageSearchService::Yandex, "[WM][HierarchyList]:[ES]IMG[IS]src = https://a.example/1.jpg{br}",
         PickedPicture::Nothing, ""},
    };
    for (const Case& c : cases) {
        const PickedPicture p = pictureFromElementReport(QString::fromUtf8(c.report), c.service);
        EXPECT_EQ(p.kind, c.kind) << c.report;
        EXPECT_EQ(p.address, QString::fromUtf8(c.address)) << c.report;
    }
}
