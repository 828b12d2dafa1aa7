/*
 * Each bind function registers a binding in the settings registry under a tag. The binding holds a
 * value kind, a getter that turns the control's state into stored text, and a setter that puts
 * stored text back, and the control owns it. Integer and radio texts go through the shared
 * parsers, so a text that does not parse leaves the control as it was, except in a spin box with a
 * fallback.
 */
#include "storage/ui/settings_bindings.h"

#include "storage/settings_registry.h"
#include "workbook/text_helpers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <Qsci/qsciscintilla.h>

namespace korvel {

namespace {

// Multi-line texts are stored with CR LF line breaks.
QString withCrLf(const QString& text)
{
    QString t = text;
    // The order matters: CR LF pairs become LF before lone CRs do, so the last step cannot double
    // a pair. For example, a CR b LF c CR LF comes out as a CR LF b CR LF c CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

}  // namespace

void bindLineEdit(const QString& tag, QLineEdit* edit)
{
    settingsRegistry().bind(tag,
                            {SettingKind::Text, [edit] { return std::optional<QString>(edit->text()); },
                             [edit](const QString& v) { edit->setText(v); }},
                            edit);
}

void bindSpinBox(const QString& tag, QSpinBox* spin, std::optional<int> fallback)
{
    settingsRegistry().bind(tag,
                            {SettingKind::Integer,
                             [spin] { return std::optional<QString>(QString::number(spin->value())); },
                             [spin, fallback](const QString& v) {
                                 // QSpinBox::setValue clamps to the box's range, so an
                                 // out-of-range stored number lands on the nearest bound.
                                 if (const auto n = settingValueToInt(v))
                                     spin->setValue(*n);
                                 else if (fallback)
                                     spin->setValue(*fallback);
                             }},
                            spin);
}

void bindCheck(const QString& tag, QAbstractButton* button)
{
    // A text that StringToBoolean does not take as true unchecks the button rather than leaving it
    // as it was.
    settingsRegistry().bind(tag,
                            {SettingKind::Flag,
                             [button] { return std::optional<QString>(BooleanToString(button->isChecked())); },
                             [button](const QString& v) { button->setChecked(StringToBoolean(v)); }},
                            button);
}

void bindPlainText(const QString& tag, QPlainTextEdit* edit)
{
    // Only the getter converts to CR LF; the setter hands the stored text to setPlainText as it
    // is.
    settingsRegistry().bind(tag,
                            {SettingKind::Text,
                             [edit] { return std::optional<QString>(withCrLf(edit->toPlainText())); },
                             [edit](const QString& v) { edit->setPlainText(v); }},
                            edit);
}

void bindScintilla(const QString& tag, QsciScintilla* editor)
{
    // Both directions go through withCrLf here, so the editor holds CR LF line breaks after a load
    // too.
    settingsRegistry().bind(tag,
                            {SettingKind::Text, [editor] { return std::optional<QString>(withCrLf(editor->text())); },
                             [editor](const QString& v) { editor->setText(withCrLf(v)); }},
                            editor);
}

void bindListItems(const QString& tag, QListWidget* list)
{
    settingsRegistry().bind(tag,
                            {SettingKind::List,
                             [list] {
                                 QStringList lines;
                                 for (int i = 0; i < list->count(); ++i)
                                     lines << list->item(i)->text();
                                 return std::optional<QString>(listToSettingValue(lines));
                             },
                             [list](const QString& v) {
                                 // The list is cleared first, so the stored items replace its
                                 // items instead of being added to them.
                                 list->clear();
                                 list->addItems(settingValueToList(v));
                             }},
                            list);
}

void bindListIndex(const QString& tag, QListWidget* list)
{
    settingsRegistry().bind(tag,
                            {SettingKind::Integer,
                             [list] { return std::optional<QString>(QString::number(list->currentRow())); },
                             [list](const QString& v) {
                                 const auto n = settingValueToInt(v);
                                 // currentRow() gives -1 when no row is current. That value, an
                                 // unreadable text, or an index at or past the item count each
                                 // leave the current row as it is.
                                 if (n && *n != -1 && *n < list->count())
                                     list->setCurrentRow(*n);
                             }},
                            list);
}

void bindRadioGroup(const QString& tag, const QList<QRadioButton*>& buttons)
{
    // An empty group is not bound, because there is no first button to own the binding.
    if (buttons.isEmpty())
        return;
    settingsRegistry().bind(tag,
                            {SettingKind::Radio,
                             [buttons]() -> std::optional<QString> {
                                 for (int i = 0; i < buttons.size(); ++i) {
                                     // The first checked button decides, numbered from 1, so the
                                     // third button checked gives "3". With none checked, the
                                     // getter yields no value.
                                     if (buttons[i]->isChecked())
                                         return QString::number(i + 1);
                                 }
                                 return std::nullopt;
                             },
                             [buttons](const QString& v) {
                                 const auto k = settingValueToRadio(v);
                                 // Numbers outside 1..n change nothing. For auto-exclusive radio
                                 // buttons, as those sharing a parent are by default, checking one
                                 // unchecks the others.
                                 if (k && *k >= 1 && *k <= buttons.size())
                                     buttons[*k - 1]->setChecked(true);
                             }},
                            buttons.first());
}

}  // namespace korvel
