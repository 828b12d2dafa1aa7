/*
 * Keeps the process-wide map from setting tags to bindings, and converts between values and the
 * item text the files hold. bind stores a binding under its tag, replacing any earlier one, and
 * drops it when its owner object is destroyed. readSettingsItems and isWholeSettingsText scan the
 * text the same way: from an opening tag to the next closing tag of that name.
 */
#include "storage/settings_registry.h"

#include "workbook/text_helpers.h"

#include <QObject>
#include <QRegularExpression>

#include <algorithm>

namespace korvel {

void SettingsRegistry::bind(const QString& tag, SettingBinding binding, QObject* owner)
{
    bindings_.insert(tag, std::move(binding));
    if (owner)
        QObject::connect(owner, &QObject::destroyed, [this, tag] { unbind(tag); });
}

void SettingsRegistry::unbind(const QString& tag)
{
    bindings_.remove(tag);
}

const SettingBinding* SettingsRegistry::find(const QString& tag) const
{
    const auto it = bindings_.constFind(tag);
    // The pointer points into the hash, so a later bind or unbind may leave it dangling.
    return it == bindings_.constEnd() ? nullptr : &it.value();
}

QStringList SettingsRegistry::boundTags() const
{
    QStringList tags = bindings_.keys();
    tags.sort();
    return tags;
}

SettingsRegistry& settingsRegistry()
{
    static SettingsRegistry registry;
    return registry;
}

QString makeSettingsItem(const QString& tag, const QString& value)
{
    return u'<' + tag + u'>' + value + QStringLiteral("</") + tag + u'>';
}

QHash<QString, QString> readSettingsItems(const QString& text)
{
    // Only upper-case letters, digits and underscores form a tag, so "<ab>" never opens an item.
    static const QRegularExpression opening(QStringLiteral("<([A-Z0-9_]+)>"));
    QHash<QString, QString> items;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QRegularExpressionMatch m = opening.match(text, pos);
        if (!m.hasMatch())
            break;
        const QString tag = m.captured(1);
        const qsizetype valueStart = m.capturedEnd(0);
        const qsizetype close = text.indexOf(QStringLiteral("</") + tag + u'>', valueStart);
        if (close < 0) {
            // The scan resumes just after an unclosed opening tag, so items inside it still count:
            // "<A>x<B>y</B>" gives B = "y" and no A.
            pos = valueStart;
            continue;
        }
        if (!items.contains(tag))
            items.insert(tag, text.mid(valueStart, close - valueStart));
        // 3 counts "</" and ">": a tag "AB" whose closing starts at 10 resumes the scan at 15.
        pos = close + tag.size() + 3;
    }
    return items;
}

bool isWholeSettingsText(const QString& text)
{
    static const QRegularExpression opening(QStringLiteral("<([A-Z0-9_]+)>"));
    // 0xFEFF is the byte-order mark the writer puts first.
    auto isBlank = [](QChar c) { return c == u'\r' || c == u'\n' || c == u' ' || c == u'\t' || c == QChar(0xFEFF); };
    qsizetype pos = 0;
    for (;;) {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        if (pos == text.size())
            return true;
        const QRegularExpressionMatch m =
            opening.match(text, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return false;
        const QString closing = QStringLiteral("</") + m.captured(1) + u'>';
        const qsizetype close = text.indexOf(closing, m.capturedEnd(0));
        if (close < 0)
            return false;
        pos = close + closing.size();
    }
}

QString listToSettingValue(const QStringList& lines)
{
    QString value;
    for (const QString& line : lines)
        value += line + QStringLiteral("\r\n");
    return value;
}

QStringList settingValueToList(const QString& value)
{
    return splitLines(value);
}

std::optional<int> settingValueToInt(const QString& value)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    // The trimmed comparison refuses a value with blanks around it, such as " 5".
    if (!ok || value.trimmed() != value)
        return std::nullopt;
    return v;
}

std::optional<int> settingValueToRadio(const QString& value)
{
    if (value.isEmpty() || !std::all_of(value.begin(), value.end(), isDigitChar))
        return std::nullopt;
    bool ok = false;
    // A run of digits too large for int, such as "99999999999", fails here and gives std::nullopt.
    const int k = value.toInt(&ok);
    return ok ? std::optional<int>(k) : std::nullopt;
}

}  // namespace korvel
