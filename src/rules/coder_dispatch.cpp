/*
 * Converts a text with the coder whose name a rule gives, by looking the name up in a fixed table.
 * The caller's name is lowercased and trimmed, then compared with each row in order until one
 * equals it exactly. Lambdas adapt converters that return a plain QString. URLDecodeFormData and
 * Base64DecodeText are stored directly as function pointers, so their return type must already be
 * std::optional<QString>. An empty optional from a converter means failure, and that gives the
 * input back unchanged, as an unknown name does.
 */
#include "rules/coder_dispatch.h"

#include "rules/html_entities.h"
#include "rules/text_codecs.h"
#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"

#include <array>
#include <optional>

namespace korvel {

namespace {

// One table row: the exact lower-case name a rule writes, and the function that converts the text.
struct Coder {
    const char16_t* name;
    std::optional<QString> (*convert)(const QString& text);
};

// In the order in which the names are compared.
const std::array<Coder, 15> coders = {{
    {u"htmldecode", [](const QString& t) -> std::optional<QString> { return HTMLDecode3(t); }},
    {u"urlencode_ansi", [](const QString& t) -> std::optional<QString> { return QueryEncode(t, false); }},
    {u"urlencode_ansi+", [](const QString& t) -> std::optional<QString> { return QueryEncode(t, true); }},
    {u"urlencode_utf8", [](const QString& t) -> std::optional<QString> { return URLEncodeWide(t); }},
    {u"urlencode_utf8+", [](const QString& t) -> std::optional<QString> { return URLEncodeWidePlus(t); }},
    {u"urldecode_1", [](const QString& t) -> std::optional<QString> { return URLDecodeToPARSING(t); }},
    {u"urldecode_2", URLDecodeFormData},
    {u"urldecode_3", [](const QString& t) -> std::optional<QString> { return URLCanonicalizeDecode(t); }},
    {u"base64encode", [](const QString& t) -> std::optional<QString> { return Base64EncodeText(t); }},
    {u"base64decode", Base64DecodeText},
    {u"base64decode_utf8", Base64DecodeText},
    {u"jsondecode", [](const QString& t) -> std::optional<QString> { return JSONDecodeFUNction(t); }},
    {u"jsonencode", [](const QString& t) -> std::optional<QString> { return JSONEncodeFUNction(t, false); }},
    {u"jsonencode_all", [](const QString& t) -> std::optional<QString> { return JSONEncode2FUNction(t); }},
    {u"jsonencode_escape_only",
     [](const QString& t) -> std::optional<QString> { return JSONEncodeFUNction(t, true); }},
}};

}  // namespace

QString PROCeedSREncodingFUNction(const QString& Str, const QString& secondparam)
{
    // Every table name is lower case, so " Base64Encode " reaches the "base64encode" row after
    // lowering and trimming.
    const QString name = ClearStringTails(AnsiLowerCase(secondparam));
    for (const Coder& coder : coders) {
        // Whole-name equality, so "urlencode_ansi" never takes the "urlencode_ansi+" row.
        // "base64decode" and "base64decode_utf8" reach the same function.
        if (name == QStringView(coder.name))
            return coder.convert(Str).value_or(Str);
    }
    return Str;
}

}  // namespace korvel
