// The post-data text of the HTTP post: any text gives a request whose fields have names and values,
// a text starting with "{" is the JSON body alone, and a text that came from a cell (or any text when
// local files are not allowed) never gives a file part.
#include "fuzz_support.h"

#include "net/http_post.h"
#include "workbook/text_helpers.h"

#include <cstdint>

namespace {

using korvel::PostPart;
using korvel::PostRequest;
using korvel::fuzz::check;

void checkRequest(const PostRequest& r, const QString& text)
{
    for (const PostPart& p : r.parts) {
        check(p.kind != PostPart::Kind::File, "no file part without local files", text);
        if (p.kind == PostPart::Kind::Field) {
            check(!p.name.isEmpty() && !p.value.isEmpty(), "field with a name and a value", text);
            check(korvel::ClearStringTails(p.name) == p.name, "field name trimmed", p.name);
        }
    }
    if (korvel::GETFirstNonSpacerSymbols(text, 1) == u"{") {
        check(r.hasJson && r.parts.isEmpty(), "a JSON text is the body alone", text);
        check(r.json == korvel::ClearStringTails(text).toUtf8(), "the JSON body is the trimmed text", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    PostRequest raw;
    korvel::AdvancedADDFormFieldsToaCLSRequest(raw, text, true);
    checkRequest(raw, text);

    // The text of a cell as the post of a column sends it.
    const QString cellText = QStringLiteral("data=[FIELDVALUE]") + text + QStringLiteral("[/FIELDVALUE]");
    PostRequest cell;
    korvel::AdvancedADDFormFieldsToaCLSRequest(cell, cellText, false, false);
    checkRequest(cell, cellText);
    return 0;
}
