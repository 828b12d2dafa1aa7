#include "rules/copy_macro.h"

#include "rules/logic_evaluator.h"
#include "workbook/numbers.h"
#include "workbook/text_helpers.h"

#include <optional>

namespace korvel {

namespace {

const QString COPY_OPEN = QStringLiteral("[COPY:");
const QString COPY_CLOSE = QStringLiteral("[/COPY]");

// A start or count expression read as a whole number; nothing when it is none.
std::optional<int> wholeNumber(const QString& expression)
{
    QString value = ClearStringTails(expression);
    if (value.contains(u'-') || value.contains(u'+') || value.contains(u'/') || value.contains(u'*'))
        value = ClearStringTails(DOLogic(value));
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

QString evaluateBlock(const QString& block)
{
    QString inner = block;
    inner.replace(QStringLiteral("{sep}"), QStringLiteral("|"));
    const qsizetype bracket = inner.indexOf(u']');
    if (bracket < 0)
        return inner;
    QString params = inner.left(bracket);
    const QString text = inner.mid(bracket + 1);
    const int length = int(text.size());

    params.replace(QStringLiteral("{LENGTH}"), QString::number(length));
    const bool fixedStart = params.contains(QStringLiteral("{FIXEDSTART}"));
    params.remove(QStringLiteral("{FIXEDSTART}"));

    const QString trimmed = ClearStringTails(params);
    if (trimmed == u"{HALF1}" || trimmed == u"{HALF2}") {
        const int half = roundToInt(length / 2.0);
        return trimmed == u"{HALF1}" ? text.left(half) : text.mid(half);
    }

    for (int filled = 0; filled < 4; ++filled) {
        const qsizetype pos = params.indexOf(QStringLiteral("{POS:"));
        const qsizetype end = pos < 0 ? -1 : params.indexOf(u'}', pos + 5);
        if (end < 0)
            break;
        const QString sub = params.mid(pos + 5, end - pos - 5);
        const qsizetype at = sub.isEmpty() ? -1 : text.indexOf(sub);
        params.replace(pos, end - pos + 1, QString::number(at + 1));
    }

    const qsizetype bar = params.indexOf(u'|');
    int start = wholeNumber(bar < 0 ? QString() : params.left(bar)).value_or(1);
    int count = wholeNumber(bar < 0 ? params : params.mid(bar + 1)).value_or(length);
    if (start < 1) {
        if (fixedStart)
            count = int(std::max<qint64>(0, qint64(count) - (1 - qint64(start))));
        start = 1;
    }
    if (start > length || count <= 0)
        return {};
    return text.mid(start - 1, count);
}

}  // namespace

QString COPY_MACRO(const QString& str)
{
    QString s = str;
    qsizetype from = 0;
    while (true) {
        qsizetype open = s.indexOf(COPY_OPEN, from);
        if (open < 0)
            break;
        const qsizetype first = open;
        bool restart = false;
        qsizetype close = -1;
        for (qsizetype j = open + COPY_OPEN.size();;) {
            const qsizetype nextOpen = s.indexOf(COPY_OPEN, j);
            close = s.indexOf(COPY_CLOSE, j);
            if (close < 0 || nextOpen < 0 || nextOpen > close)
                break;
            open = nextOpen;  // an inner block is done first
            restart = true;
            j = nextOpen + COPY_OPEN.size();
        }
        if (close < 0) {
            from = first + COPY_OPEN.size();  // an unclosed block stays as written
            continue;
        }
        const QString result = evaluateBlock(s.mid(open + COPY_OPEN.size(), close - open - COPY_OPEN.size()));
        s.replace(open, close + COPY_CLOSE.size() - open, result);
        // Each evaluation removes one block, so restarting from the beginning ends.
        from = restart ? 0 : open + result.size();
    }
    return s;
}

}  // namespace korvel
