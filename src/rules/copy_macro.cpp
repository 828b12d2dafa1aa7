#include "rules/copy_macro.h"

#include "rules/logic_evaluator.h"
#include "workbook/numbers.h"
#include "workbook/text_helpers.h"

#include <QList>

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

// The opening and closing tags of a text in their order, each searched for once.
class TagScanner {
public:
    explicit TagScanner(const QString& s) : s_(s), open_(s.indexOf(COPY_OPEN)), close_(s.indexOf(COPY_CLOSE)) {}

    // The next tag: where it starts and whether it opens a block; false after the last one.
    bool next(qsizetype& at, bool& opening)
    {
        if (open_ < 0 && close_ < 0)
            return false;
        opening = close_ < 0 || (open_ >= 0 && open_ < close_);
        if (opening) {
            at = open_;
            open_ = s_.indexOf(COPY_OPEN, open_ + COPY_OPEN.size());
        } else {
            at = close_;
            close_ = s_.indexOf(COPY_CLOSE, close_ + COPY_CLOSE.size());
        }
        return true;
    }

private:
    const QString& s_;
    qsizetype open_, close_;
};

}  // namespace

bool copyBlocksNestTooDeep(const QString& str)
{
    // Which blocks close: a closing tag closes the latest open block; one left open never closes.
    QList<qsizetype> stack;
    QList<bool> closes;
    qsizetype at = 0;
    bool opening = false;
    for (TagScanner tags(str); tags.next(at, opening);) {
        if (opening) {
            stack.append(closes.size());
            closes.append(false);
        } else if (!stack.isEmpty()) {
            closes[stack.takeLast()] = true;
        }
    }
    // The depth of a block counts the blocks around it that close.
    QList<bool> around;
    qsizetype depth = 0, block = 0;
    for (TagScanner tags(str); tags.next(at, opening);) {
        if (opening) {
            const bool closed = closes[block++];
            around.append(closed);
            if (closed && ++depth > kMaxCopyNesting)
                return true;
        } else if (!around.isEmpty() && around.takeLast()) {
            --depth;
        }
    }
    return false;
}

QString COPY_MACRO(const QString& str)
{
    if (copyBlocksNestTooDeep(str))
        return str;
    // One pass: the text is copied out, an opening tag remembers where its block starts in the copy,
    // and a closing tag replaces the latest open block by its result. Inner blocks are done first, and
    // each character is read once for each block around it.
    QString out;
    out.reserve(str.size());
    QList<qsizetype> opens;
    qsizetype copied = 0, at = 0;
    bool opening = false;
    for (TagScanner tags(str); tags.next(at, opening);) {
        out += QStringView(str).mid(copied, at - copied);
        if (opening) {
            opens.append(out.size());
            out += COPY_OPEN;  // an unclosed block stays as written
            copied = at + COPY_OPEN.size();
        } else if (opens.isEmpty()) {
            out += COPY_CLOSE;
            copied = at + COPY_CLOSE.size();
        } else {
            const qsizetype open = opens.takeLast();
            const QString result = evaluateBlock(out.mid(open + COPY_OPEN.size()));
            out.truncate(open);
            out += result;
            copied = at + COPY_CLOSE.size();
        }
    }
    out += QStringView(str).mid(copied);
    return out;
}

}  // namespace korvel
