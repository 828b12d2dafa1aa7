#include "rules/list_rules.h"

#include "rules/scope_rules.h"
#include "rules/text_limit.h"
#include "workbook/letter_case.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace korvel {

namespace {

const QString PAIR_SEP = QStringLiteral("(*)");

// A boundary pair read from the first opening/closing marker pair of the rule line.
BoundaryPair readPair(const QString& rule, const QString& open, const QString& close)
{
    const QString inside = GETBoundariedPartOfTheString(rule, open, close);
    const qsizetype at = inside.indexOf(PAIR_SEP);
    if (at < 0)
        return {};
    BoundaryPair pair{inside.left(at), inside.mid(at + PAIR_SEP.size())};
    for (QString* part : {&pair.start, &pair.end}) {
        part->replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
        part->replace(QStringLiteral("{sep}"), QStringLiteral("|"));
    }
    return pair;
}

BoundaryPair elementPair(const QString& rule)
{
    return readPair(rule, QStringLiteral("[ELEMENTGRAN]"), QStringLiteral("[/ELEMENTGRAN]"));
}

BoundaryPair keyPair(const QString& rule)
{
    return readPair(rule, QStringLiteral("[KEYGRAN]"), QStringLiteral("[/KEYGRAN]"));
}

struct Element {
    qsizetype begin = 0, size = 0;
};

// The next element at or after `from`: from its start boundary through its end boundary.
std::optional<Element> nextElement(const QString& s, const BoundaryPair& pair, qsizetype from)
{
    const qsizetype at = s.indexOf(pair.start, from);
    // Without an end after this start, no later start has one either.
    const qsizetype end = at < 0 ? -1 : s.indexOf(pair.end, at + pair.start.size());
    if (end < 0)
        return std::nullopt;
    return Element{at, end + pair.end.size() - at};
}

// The key of an element as pastes compare it: trimmed and in lower case.
QString keyOf(const QString& element, const BoundaryPair& key)
{
    return AnsiLowerCase(ClearStringTails(GETBoundariedPartOfTheString(element, key.start, key.end)));
}

// The texts to paste for each key that an element of `Str` carries, in table order; std::nullopt when
// the texts alone pass the text limit. Each of them is pasted at least once, so the result would pass it
// too, and the entries of keys that `Str` lacks are never kept.
std::optional<QHash<QString, QStringList>> pastesFor(const QString& Str, const BoundaryPair& element,
                                                    const BoundaryPair& key, const ElementTable& table)
{
    QSet<QString> wanted;
    for (std::optional<Element> e = nextElement(Str, element, 0); e; e = nextElement(Str, element, e->begin + e->size)) {
        pumpInsideCell();
        if (QString k = keyOf(Str.mid(e->begin, e->size), key); !k.isEmpty())
            wanted.insert(k);
    }
    QHash<QString, QStringList> pastes;
    if (wanted.isEmpty())
        return pastes;
    qsizetype size = 0;
    const QString& source = table.source;
    for (std::optional<Element> e = nextElement(source, table.element, 0); e;
         e = nextElement(source, table.element, e->begin + e->size)) {
        pumpInsideCell();
        const QString found = source.mid(e->begin, e->size);
        const QString k = keyOf(found, table.key);
        if (!wanted.contains(k))
            continue;
        // An element holds its key, so an element with a key that is not blank is never blank itself.
        const QString text = ALLSpacesClear(found);
        size += text.size();
        if (passesTextLimit(size))
            return std::nullopt;
        pastes[k].append(text);
    }
    return pastes;
}

const QString kElement = QStringLiteral("{ELEMENT}");
const QString kTextToPaste = QStringLiteral("{TEXTTOPASTE}");

// The template with both placeholders filled in one pass.
QString fillPaste(const QString& pattern, const QString& textToPaste, const QString& element)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        if (QStringView(pattern).mid(i).startsWith(kTextToPaste)) {
            out += textToPaste;
            i += kTextToPaste.size();
        } else if (QStringView(pattern).mid(i).startsWith(kElement)) {
            out += element;
            i += kElement.size();
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

// What a paste template is made of: its placeholders and the characters around them.
struct TemplateParts {
    qsizetype elements = 0, pastes = 0, rest = 0;

    explicit TemplateParts(const QString& pattern)
        : elements(pattern.count(kElement)), pastes(pattern.count(kTextToPaste)),
          rest(pattern.size() - elements * kElement.size() - pastes * kTextToPaste.size())
    {
    }

    // The size of the template filled with a text of `text` characters around an element of `element`
    // characters; std::nullopt when it would pass `room`. Compared as quotients, so that nothing
    // overflows however large the counts.
    std::optional<qsizetype> filledSize(qsizetype text, qsizetype element, qsizetype room) const
    {
        qsizetype left = room - rest;
        if (left < 0 || (pastes > 0 && text > left / pastes))
            return std::nullopt;
        left -= pastes * text;
        if (elements > 0 && element > left / elements)
            return std::nullopt;
        return room - left + elements * element;
    }
};

// The size of the element wrapped by the template once for each text in turn, each wrap around the
// one before, counted without building any of it; std::nullopt as soon as it passes `room`. Each wrap
// holds the one before, so once a wrap passes, the last one does too. Without "{ELEMENT}" a wrap
// keeps nothing of the one before, and only the last counts.
std::optional<qsizetype> wrappedSize(const TemplateParts& parts, const QStringList& texts, qsizetype element,
                                     qsizetype room)
{
    std::optional<qsizetype> size = element;
    for (qsizetype i = parts.elements == 0 ? texts.size() - 1 : 0; size && i < texts.size(); ++i)
        size = parts.filledSize(texts[i].size(), *size, room);
    return size;
}

// The element wrapped by the template once for each text in turn, each wrap around the result of the
// one before; `size` is its size, counted by wrappedSize. With one "{ELEMENT}" in the template the pieces
// around it are gathered and joined once, so that many texts for one key take time linear in the result.
QString wrapElement(const QString& pattern, const TemplateParts& parts, const QStringList& texts,
                    const QString& element, qsizetype size)
{
    if (parts.elements == 0)
        return fillPaste(pattern, texts.back(), {});
    if (parts.elements > 1) {
        QString result = element;
        for (const QString& text : texts)
            result = fillPaste(pattern, text, result);
        return result;
    }
    const qsizetype at = pattern.indexOf(kElement);
    const QString before = pattern.left(at), after = pattern.mid(at + kElement.size());
    QString result;
    result.reserve(size);
    for (auto text = texts.crbegin(); text != texts.crend(); ++text)
        result += fillPaste(before, *text, {});
    result += element;
    for (const QString& text : texts)
        result += fillPaste(after, text, {});
    return result;
}

// An element of the text to wrap: where it stands, its texts to paste and the size of its wrap.
struct Wrap {
    Element element;
    const QStringList* texts = nullptr;
    qsizetype size = 0;
};

}  // namespace

QString PROceedElementsInner(const QString& Str, const QString& Sep, int COUNT, const QString& OperationType)
{
    const bool takeAfter = OperationType == u"cutcounted" || OperationType == u"getuncounted";
    const bool takeBefore = OperationType == u"getcounted" || OperationType == u"cutuncounted";
    if (Str.isEmpty() || (!takeAfter && !takeBefore))
        return Str;
    const int wanted = std::max(COUNT, 1);
    int found = 0;
    for (qsizetype at = Sep.isEmpty() ? -1 : Str.indexOf(Sep); at >= 0; at = Str.indexOf(Sep, at + 1)) {
        if (++found == wanted)
            return takeAfter ? Str.mid(at + Sep.size()) : Str.left(at);
    }
    return takeAfter ? QString() : Str;
}

QString PROceedElements(const QString& Str, const QString& Params)
{
    QString rest = Params.mid(10);
    rest.replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
    QString fields[6];
    for (int f = 0; f < 5; ++f)
        rest = GETAndCutPartOfTheString_NEW(rest, PAIR_SEP, fields[f]);
    fields[5] = rest;
    const QString& sectionStart = fields[0];
    const QString& sectionEnd = fields[1];
    const QString& sep = fields[2];
    bool ok = false;
    const int count = ClearStringTails(fields[3]).toInt(&ok);
    if (!ok)
        return Str;
    const bool multi = ClearStringTails(fields[4]) == u"multi";
    const QString operation = AnsiLowerCase(ClearStringTails(fields[5]));
    const bool collect = operation == u"getcounted" || operation == u"getuncounted";

    if (sectionStart.isEmpty() || sectionEnd.isEmpty()) {
        const QString result = PROceedElementsInner(Str, sep, count, operation);
        return collect ? StrPlusStr(QString(), sep, result) : result;
    }
    // The text as it stands is `out` followed by `current` from index `from`. The next start is sought from
    // inside the new inner text, at most a start boundary's length before the end boundary: that tail
    // is written back into `current` just before the end boundary, so the text is never rebuilt.
    QString current = Str;
    QString out, collection;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = current.indexOf(sectionStart, from);
        if (at < 0)
            break;
        const qsizetype inner = at + sectionStart.size();
        const qsizetype end = current.indexOf(sectionEnd, inner);
        if (end < 0)
            break;  // without an end after this start, no later start has one either
        const QString result = PROceedElementsInner(current.mid(inner, end - inner), sep, count, operation);
        if (collect)
            appendStrPlusStr(collection, sep, result);
        out += QStringView(current).mid(from, at - from);
        if (!multi) {
            out += sectionStart + result;
            from = end;
            break;
        }
        // Moving on by at least one character, so an empty result cannot hold the search in place.
        const QString replaced = sectionStart + result;
        const qsizetype passed = std::max<qsizetype>(result.size(), 1);
        out += QStringView(replaced).left(passed);
        const QStringView again = QStringView(replaced).mid(passed);
        from = end - again.size();
        std::copy(again.begin(), again.end(), current.begin() + from);
    }
    if (collect)
        return collection;
    out += QStringView(current).mid(from);
    return out;
}

QString InjectCSVDataToPROcessingSource(const QString& Str, const QString& FIRSTParam, const QString& SecondParam)
{
    const QString container = ClearStringTails(QString(FIRSTParam).remove(QStringLiteral("{INJECT_CSV}")));
    const QString separator = ClearStringTails(SecondParam);
    if (container.isEmpty() || separator.isEmpty())
        return Str;
    const qsizetype n = Str.size(), c = container.size();
    QString out;
    out.reserve(n);
    CharLoopPump pump;
    for (qsizetype i = 0; i < n;) {
        pump();
        if (QStringView(Str).mid(i).startsWith(container)) {
            QString cell;
            qsizetype j = i + c;
            bool closed = false;
            while (j < n) {
                if (QStringView(Str).mid(j).startsWith(container)) {
                    if (QStringView(Str).mid(j + c).startsWith(container)) {
                        cell += container;  // a doubled container stands for one
                        j += 2 * c;
                        continue;
                    }
                    closed = true;
                    j += c;
                    break;
                }
                cell += Str[j++];
            }
            if (!closed)
                return out + container + cell;  // an unclosed cell ends the conversion
            out += cell;
            i = j;
        } else if (Str[i] == u' ') {
            ++i;
        } else if (QStringView(Str).mid(i).startsWith(u"\r\n")) {
            out += QStringLiteral("[CSVLB]");
            i += 2;
            if (passesTextLimit(out.size()))
                return Str;
        } else if (QStringView(Str).mid(i).startsWith(separator)) {
            out += QStringLiteral("[CSVCS]");
            i += separator.size();
            if (passesTextLimit(out.size()))
                return Str;
        } else {
            out += Str[i++];
        }
    }
    return out;
}

ElementTable CreateElementsArrayDATAStrForReplFUNction(const QString& Str, const QString& ParamStr)
{
    ElementTable table{Str, elementPair(ParamStr), keyPair(ParamStr)};
    return table.element.start.isEmpty() || table.element.end.isEmpty() ? ElementTable() : table;
}

QString PasteElementsArrayDATAStrForReplFUNction(const QString& Str, const QString& ParamStr,
                                                 const ElementTable& DATAStr, bool PasteMode)
{
    if (!PasteMode || DATAStr.element.start.isEmpty())
        return Str;
    QString pattern = GETBoundariedPartOfTheString(ParamStr, QStringLiteral("[TEMPLATE]"), QStringLiteral("[/TEMPLATE]"));
    if (pattern.contains(QStringLiteral("{TEXTTOPASTE}"))) {
        pattern.replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
        pattern.replace(QStringLiteral("{sep}"), QStringLiteral("|"));
    } else {
        pattern = QStringLiteral("{TEXTTOPASTE} {ELEMENT}");
    }
    const BoundaryPair element = elementPair(ParamStr), key = keyPair(ParamStr);
    if (element.start.isEmpty() || element.end.isEmpty())
        return Str;
    // The element texts to paste for each key, in table order; an empty key matches no element.
    const std::optional<QHash<QString, QStringList>> pastes = pastesFor(Str, element, key, DATAStr);
    if (!pastes || pastes->isEmpty())
        return Str;

    // The whole result is counted before any of it is built: the text between the elements, their wraps
    // and the text after the last one.
    const TemplateParts parts(pattern);
    std::vector<Wrap> wraps;
    qsizetype size = 0;    // of the result up to the last wrap
    qsizetype counted = 0;  // Str before this index is counted
    for (std::optional<Element> e = nextElement(Str, element, 0); e;
         e = nextElement(Str, element, e->begin + e->size)) {
        pumpInsideCell();
        const auto texts = pastes->constFind(keyOf(Str.mid(e->begin, e->size), key));
        if (texts == pastes->cend())
            continue;
        size += e->begin - counted;
        const std::optional<qsizetype> wrapped = wrappedSize(parts, *texts, e->size, maxTextSize() - size);
        if (!wrapped) {
            textLimitMet();
            return Str;
        }
        size += *wrapped;
        counted = e->begin + e->size;
        wraps.push_back({*e, &*texts, *wrapped});
    }
    if (wraps.empty() || passesTextLimit(size + Str.size() - counted))
        return Str;

    // The wrapped elements go into a new text; the scan read the original, as a result is not scanned again.
    QString out;
    out.reserve(size + Str.size() - counted);
    qsizetype copied = 0;  // Str before this index is in `out`
    for (const Wrap& w : wraps) {
        pumpInsideCell();
        out += QStringView(Str).mid(copied, w.element.begin - copied);
        out += wrapElement(pattern, parts, *w.texts, Str.mid(w.element.begin, w.element.size), w.size);
        copied = w.element.begin + w.element.size;
    }
    out += QStringView(Str).mid(copied);
    return out;
}

}  // namespace korvel
