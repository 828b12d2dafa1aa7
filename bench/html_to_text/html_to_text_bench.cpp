// HTML to plain text (the table function that cleans product descriptions, smartdelhtmltags) on one
// cell at growing sizes: the time of one call and the time per 1,000 characters, which stays flat when
// the cost grows linearly with the text. Every input repeats one piece, and each result is checked to
// be that piece's cleaning repeated.
#include "tablefuncs/html_cleaning.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

using namespace korvel;

namespace {

bool wrongResult = false;

void bench(const char* name, const QString& piece, const QString& tagsToKeep)
{
    std::printf("%s\n", name);
    const QString one = smartdelhtmltags(piece, tagsToKeep, true, false, false, false);
    for (int times : {1'000, 4'000, 16'000}) {
        const QString text = piece.repeated(times);
        QElapsedTimer clock;
        clock.start();
        const QString result = smartdelhtmltags(text, tagsToKeep, true, false, false, false);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (result != one.repeated(times)) {
            std::printf("  %9lld chars: WRONG RESULT\n", static_cast<long long>(text.size()));
            wrongResult = true;
            continue;
        }
        std::printf("  %9lld chars: %9.2f ms, %7.4f ms per 1000 chars\n", static_cast<long long>(text.size()), ms,
                    ms / (text.size() / 1000.0));
    }
}

}  // namespace

int main()
{
    bench("a description with a tag every 12 characters",
          u"<p>Тёплая <b>куртка</b> с капюшоном,<br/> размер <i>48</i></p><ul><li>мембрана</li></ul>\r\nитог "_qs, {});
    bench("the same, <b> and <p> kept (with their style and class taken out)",
          u"<p class=\"x\">Тёплая <b style=\"color:red\">куртка</b> с капюшоном,<br/> размер <i>48</i></p>\r\nитог "_qs,
          u"b\r\np"_qs);
    bench("a page with a script and a style block every 60 characters",
          u"<script>var a = 1;</script>Текст <style>p {}</style>описания "_qs, {});
    bench("\"<script\" written as text, never closed", u"<script text 1 "_qs, {});
    return wrongResult ? 1 : 0;
}
