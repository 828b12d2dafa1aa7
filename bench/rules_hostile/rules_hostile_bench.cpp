// Hostile rule lists and cell texts, each at growing sizes: the time of one extendedreplace call and
// the time per 1,000 characters, which stays flat when the cost grows linearly with the text.
#include "rules/copy_macro.h"
#include "rules/rule_interpreter.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace korvel;

namespace {

// The milliseconds one run of `rules` over `text` takes, with or without the step log; its result in `result`.
double timeRules(const QString& text, const QString& rules, bool logSteps, QString& result)
{
    QElapsedTimer clock;
    clock.start();
    result = extendedreplace(text, rules, true, logSteps, false);
    return clock.nsecsElapsed() / 1e6;
}

bool wrongResult = false;

// Prints the time of `rules` over each text `makeText(size)` gives, and whether the step log holds a
// note (a step left out by its budget or limit). With `expected`, the result must be expected(text).
void bench(const char* name, const QString& rules, const std::function<QString(int)>& makeText,
           std::initializer_list<int> sizes, const std::function<QString(const QString&)>& expected = {})
{
    std::printf("%s\n", name);
    for (int size : sizes) {
        const QString text = makeText(size);
        QString result;
        const double ms = timeRules(text, rules, true, result);
        if (expected && result != expected(text)) {
            std::printf("  %8lld chars: WRONG RESULT\n", static_cast<long long>(text.size()));
            wrongResult = true;
            continue;
        }
        bool noted = false;
        for (const QStringList& entry : t_ExtendedReplaceLoggingModeDATA)
            noted = noted || entry.size() > 3;
        std::printf("  %8lld chars: %9.2f ms, %7.4f ms per 1000 chars%s\n", static_cast<long long>(text.size()), ms,
                    ms / (text.size() / 1000.0), noted ? "  (left out, noted in the step log)" : "");
    }
}

// Prints the time of one call of a step whose result grows past the text limit, at growing sizes: the
// step gives up as its result passes the limit, so the time stops growing there.
void benchBounded(const char* name, const QString& rules, const std::function<QString(int)>& makeText,
                  std::initializer_list<int> sizes)
{
    std::printf("%s\n", name);
    for (int size : sizes) {
        const QString text = makeText(size);
        QString result;
        const double ms = timeRules(text, rules, false, result);
        std::printf("  %8d: %9.2f ms per call, %s\n", size, ms,
                    result == text ? "text left as it was (over the limit)" : "text changed");
    }
}

QString repeated(const QString& piece, int chars)
{
    return piece.repeated(std::max<qsizetype>(1, chars / piece.size()));
}

QString nestedCopy(int depth, int innerChars)
{
    return QString(u"[COPY:1|{LENGTH}]"_qs).repeated(depth) + QString(innerChars, u'x')
           + QString(u"[/COPY]"_qs).repeated(depth);
}

}  // namespace

int main()
{
    const std::initializer_list<int> sizes = {16'000, 32'000, 64'000, 128'000, 256'000, 512'000};
    bench("\"re:\" replacement, a match every 8 characters", u"re:\\s{2,}| "_qs,
          [](int n) { return repeated(u"ab   c  "_qs, n); }, sizes);
    bench("plain replacement, the same text", u"  | "_qs, [](int n) { return repeated(u"ab   c  "_qs, n); }, sizes);
    bench("[FILTERSTRINGS] with a plain \"re:\" entry, lines of 40 characters",
          u"[FILTERSTRINGS]re:^b\\d+$|keep"_qs,
          [](int n) { return repeated(QString(38, u'a') + u"\r\n"_qs, n) + u"b1"_qs; }, sizes);
    bench("[FILTERSTRINGS] with a catastrophic \"re:\" entry (stops at the budget)",
          u"[FILTERSTRINGS]re:(a+)+$|keep"_qs,
          [](int n) { return repeated(QString(40, u'a') + u"!\r\n"_qs, n); }, sizes);
    bench("[FILTERSTRINGS] with an entry that backtracks long on every line (stops at the budget)",
          u"[FILTERSTRINGS]re:(a+)+$|keep"_qs,
          [](int n) { return repeated(QString(20, u'a') + u"!\r\n"_qs, n); }, {1'000, 16'000, 64'000, 256'000});
    bench("\"re:\" replacement with a catastrophic expression (stops at the budget)", u"re:(a+)+$|x"_qs,
          [](int n) { return QString(n, u'a') + u"!"_qs; }, sizes);
    bench("[COPY: blocks side by side", u"x|y"_qs,
          [](int n) { return repeated(u"[COPY:2|3]abcdef[/COPY] "_qs, n); }, sizes);
    bench("[COPY: blocks nested 64 deep around the text (each level copies it all)", u"x|y"_qs,
          [](int n) { return nestedCopy(kMaxCopyNesting, n); }, sizes);
    bench("[COPY: blocks nested beyond the limit (left as they are)", u"x|y"_qs,
          [](int n) { return nestedCopy(n / 17, 10); }, {34'000, 68'000, 136'000, 340'000});

    // Handlers that insert or replace at every match of a long text.
    bench("[SECTORNAME], a heading every 8 entries", u"<h>[SECTORNAME]</h>[INSERTTO]<li>[INSERTTEMPLATE]{SECTORNAME}: "_qs,
          [](int n) { return repeated(u"<h>Name</h>"_qs + u"<li>item</li>"_qs.repeated(8), n); }, sizes);
    bench("[SECTORNAME], heading starts with no end boundary after them",
          u"<h>[SECTORNAME]</h>[INSERTTO]<li>[INSERTTEMPLATE]{SECTORNAME}: "_qs,
          [](int n) { return repeated(u"<h>Name<li>item"_qs, n); }, sizes);
    bench("{AUTO}{GETMETHOD}{ALL}, a group every 13 characters", u"<li>{AUTO}li|{AUTO}{GETMETHOD}{ALL}"_qs,
          [](int n) { return repeated(u"<li>item</li>"_qs, n); }, sizes);
    bench("{AUTO}{ALL} replacing every group", u"<li>{AUTO}li|[{AUTO}]{ALL}"_qs,
          [](int n) { return repeated(u"<li>item</li>"_qs, n); }, sizes);
    bench("[CREATEARRAY] then [PASTEARRAYMATCHINGKEYS], every element with its own key",
          u"[CREATEARRAY][ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]\r\n"
          "[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"_qs,
          [](int n) {
              QString text;
              for (int key = 0; text.size() < n; ++key)
                  text += u"<i>k=%1;x</i>"_qs.arg(key);
              return text;
          },
          sizes);
    bench("[PASTEARRAYMATCHINGKEYS], one element wrapped by every entry of the table (all of one key)",
          u"[CREATEARRAY][ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]\r\n"
          "[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"_qs,
          [](int n) { return repeated(u"<i>k=a;x</i>"_qs, n) + u"<b>k=a;</b>"_qs; }, sizes);
    bench("[ELEMENTS] multi, cutting every section", u"[ELEMENTS]<p>(*)</p>(*),(*)1(*)multi(*)cutcounted|"_qs,
          [](int n) { return repeated(u"<p>a,b,c</p>"_qs, n); }, sizes);
    bench("[ELEMENTS] multi, collecting every section", u"[ELEMENTS]<p>(*)</p>(*),(*)1(*)multi(*)getuncounted|"_qs,
          [](int n) { return repeated(u"<p>a,b,c</p>"_qs, n); }, sizes);
    bench("[JSON] container of many objects", u"[JSON]{container}items{/container}|<{res}>"_qs,
          [](int n) { return u"{\"items\":["_qs + repeated(u"{\"a\":1},"_qs, n) + u"{}]}"_qs; }, sizes);
    // Each escape ends with a letter; "%41" is no escape of the table and stays.
    const QString escapes = u"%41%D0%BF"_qs;
    bench("[CODER]|urldecode_1, an escape every 3 characters (n, then 4n)", u"[CODER]|urldecode_1"_qs,
          [&](int n) { return repeated(escapes, n); }, {900'000, 3'600'000},
          [&](const QString& text) { return QString(text).replace(escapes, u"%41\u043F"_qs); });

    // Steps whose result grows past the text limit.
    benchBounded("[PASTEARRAYMATCHINGKEYS] with \"{ELEMENT}\" twice in the template, entries of one key "
                 "(each doubles the element)",
                 u"[CREATEARRAY][ELEMENTGRAN]<i>(*)</i>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]\r\n"
                 "[PASTEARRAYMATCHINGKEYS][ELEMENTGRAN]<b>(*)</b>[/ELEMENTGRAN][KEYGRAN]k=(*);[/KEYGRAN]"
                 "[TEMPLATE]{ELEMENT}{TEXTTOPASTE}{ELEMENT}[/TEMPLATE]"_qs,
                 [](int entries) { return u"<i>k=a;x</i>"_qs.repeated(entries) + u"<b>k=a;</b>"_qs; },
                 {16, 20, 22, 23, 24, 25, 28, 40});
    benchBounded("plain replacement of every character by 1,000 (characters in the text)", u"w|"_qs + QString(1000, u'z'),
                 [](int n) { return QString(n, u'w'); }, {50'000, 100'000, 200'000, 400'000, 800'000});
    benchBounded("[AVOID_RE] block replacing every character by 1,000 (characters in the text)",
                 u"[AVOID_RE]\r\nw|"_qs + QString(1000, u'z') + u"\r\n[/AVOID_RE]"_qs,
                 [](int n) { return QString(n, u'w'); }, {50'000, 100'000, 200'000, 400'000, 800'000});

    // A rule file over the size limit, named by a list run over many cells: it is tried once per run.
    QTemporaryDir dir;
    const QString big = dir.filePath(u"big.txt"_qs);
    {
        QFile file(big);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(1) << 30))  // sparse: no disk space taken
            return 1;
    }
    const QString rules = u"[LOADFROMFILE]:"_qs + big + u"\r\na|b"_qs;
    QElapsedTimer clock;
    clock.start();
    extendedreplace(u"a"_qs, rules, true, false, true);
    for (int cell = 1; cell < 10'000; ++cell)
        extendedreplace(u"a"_qs, rules, true, false, false);
    std::printf("[LOADFROMFILE]: naming a 1 GB file, 10,000 cells: %.2f ms in all\n", clock.nsecsElapsed() / 1e6);
    return wrongResult ? 1 : 0;
}
