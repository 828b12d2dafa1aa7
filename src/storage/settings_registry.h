#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// The settings that the project file and the options file carry between runs. Each window binds its
// tags when it is built: how to read the control's value as the file stores it, and how to apply a
// stored value. The file readers and writers walk the tag orders of settings_tags.h and skip tags
// that no window has bound.
namespace korvel {

enum class SettingKind { Integer, Text, Flag, List, Radio };

struct SettingBinding {
    SettingKind kind = SettingKind::Text;
    // The value as written; std::nullopt writes no item (a radio group with no checked button).
    std::function<std::optional<QString>()> read;
    // Applies a stored value as if the user had set it; a value the control cannot take is ignored.
    std::function<void(const QString&)> apply;
};

class SettingsRegistry {
public:
    // Binds `tag`; the binding goes away when `owner` is destroyed (the window that holds the control).
    void bind(const QString& tag, SettingBinding binding, QObject* owner);
    void unbind(const QString& tag);
    // nullptr when no window has bound the tag.
    const SettingBinding* find(const QString& tag) const;
    QStringList boundTags() const;

private:
    QHash<QString, SettingBinding> bindings_;
};

// The process-wide registry.
SettingsRegistry& settingsRegistry();

// One item: "<TAG>", the value as it stands (no escaping), "</TAG>".
QString makeSettingsItem(const QString& tag, const QString& value);

// The items of a settings file's text, walked in order: an opening tag, then its own closing tag after
// it; the text between is the value. A tag seen twice keeps its first value; an opening tag without a
// closing tag after it is no item. A value holding another item's tags therefore cannot cut into the
// items around it.
QHash<QString, QString> readSettingsItems(const QString& text);
// True when `text` is items and blanks only, each opening tag closed: what the program writes. A file
// cut short, a stray byte between items or garbage is not.
bool isWholeSettingsText(const QString& text);

// Value forms shared by the bindings.
QString listToSettingValue(const QStringList& lines);  // every line followed by CR LF
QStringList settingValueToList(const QString& value);
// The integer a stored value holds, or std::nullopt ("-" allowed, nothing else around the digits).
std::optional<int> settingValueToInt(const QString& value);
// The button number k (1-based) of a radio value: decimal digits and nothing else.
std::optional<int> settingValueToRadio(const QString& value);

}  // namespace korvel
