// The title comparison and its helpers on any two texts: no crash, results within their documented
// ranges, symmetric word tests where the comparison is symmetric, and no pair the merge's key test
// rules out that the comparison accepts.
#include "mainwindow/sort_keys.h"
#include "tablefuncs/title_colors.h"
#include "tablefuncs/title_compare.h"
#include "tablefuncs/title_sku.h"
#include "tablefuncs/title_words.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkSku(const QString& title)
{
    int trust = -1;
    const QString sku = korvel::ExtractSKUFromTitle(title, trust);
    check(trust >= 0 && trust <= 3 && (trust == 0) == sku.isEmpty() && korvel::foldYo(title).contains(sku));
    const QString sku2 = korvel::ExtractSKUFromTitle2(title, trust, 2);
    check(trust >= 0 && trust <= 3 && (sku2.isEmpty() || sku2.size() >= 2));
    for (QChar c : korvel::PerformSKUForCompare(title)) {
        const char16_t u = c.unicode();
        check((u >= u'a' && u <= u'z') || (u >= 0x0430 && u <= 0x044F) || (u >= u'0' && u <= u'9'));
    }
    const int colour = korvel::GETColorCode(title);
    check(colour >= 0 && colour <= 15 && colour != 13);
    const double number = korvel::GETFloatFromString(title, true);
    check(std::isfinite(number));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Rule lists, then the two titles, separated by "\n\n" and "\n".
    const qsizetype rulesEnd = text.indexOf(QStringLiteral("\n\n"));
    const QString rules = rulesEnd >= 0 ? text.left(rulesEnd) : QString();
    const QString titles = rulesEnd >= 0 ? text.mid(rulesEnd + 2) : text;
    const qsizetype split = titles.indexOf(u'\n');
    const QString title1 = split >= 0 ? titles.left(split) : titles;
    const QString title2 = split >= 0 ? titles.mid(split + 1) : QString();

    korvel::LoadCompareTwoTitlesReplaceRules(rules);
    korvel::LoadCompareTwoTitlesRemoveWordsRules(rules);
    for (const auto& rule : korvel::compareTitlesRules().t_CompareTitlesReplaceRulesData)
        check(!rule.what.isEmpty());
    for (int words = 0; words <= 2; ++words) {
        for (int sku = 0; sku <= 2; ++sku) {
            const korvel::TitleCompareKeys keys1 = korvel::titleCompareKeys(title1, words, sku);
            const korvel::TitleCompareKeys keys2 = korvel::titleCompareKeys(title2, words, sku);
            for (int minimum : {1, 3}) {
                // The merge skips the pairs its keys rule out: the comparison must reject every one.
                const bool mayMatch = korvel::titleKeysMayMatch(keys1, keys2, words, sku, minimum);
                check(mayMatch || !korvel::CompareTwoTitles(title1, title2, words, sku, minimum));
            }
        }
    }
    check(!korvel::CompareTwoTitles(title1, title2, 0, 0, 1));
    // Without an SKU test the word test in both directions is symmetric.
    check(korvel::CompareTwoTitles(title1, title2, 2, 0, 1) == korvel::CompareTwoTitles(title2, title1, 2, 0, 1));
    korvel::MakeFancyTitle(title1);
    check(korvel::CountSimilarWords(title1, title2) == korvel::CountSimilarWords(title2, title1));

    korvel::LoadColorWordsArray(rules);
    korvel::ExtractColorFromATitle(title1);
    checkSku(title1);
    checkSku(title2);
    return 0;
}
