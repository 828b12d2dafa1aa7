/*
 * Binds one real widget of each kind through the bind helpers and drives them only through the
 * registry, checking how each converts between the control and the stored text and what it does
 * with text it cannot take.
 */
#include "storage/settings_registry.h"
#include "storage/ui/settings_bindings.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>
#include <Qsci/qsciscintilla.h>

using namespace korvel;

namespace {

QString readTag(const QString& tag)
{
    const SettingBinding* b = settingsRegistry().find(tag);
    return b ? b->read().value_or(u"<none>"_qs) : u"<unbound>"_qs;
}

void applyTag(const QString& tag, const QString& value)
{
    // The tag must be bound, because find's result is used without a check.
    settingsRegistry().find(tag)->apply(value);
}

TEST(SettingsBindings, ControlsRoundTrip)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* spin = new QSpinBox(&window);
    spin->setRange(1, 100);
    auto* spinWithFallback = new QSpinBox(&window);
    auto* check = new QCheckBox(&window);
    auto* editor = new QsciScintilla(&window);
    auto* list = new QListWidget(&window);
    QList<QRadioButton*> radios{new QRadioButton(&window), new QRadioButton(&window), new QRadioButton(&window)};
    bindLineEdit(u"T_EDIT"_qs, edit);
    bindSpinBox(u"T_SPIN"_qs, spin);
    // The third argument is the value taken when the text is not a number; without it, T_SPIN
    // keeps its current value.
    bindSpinBox(u"T_SPINF"_qs, spinWithFallback, 1);
    bindCheck(u"T_CHCK"_qs, check);
    bindScintilla(u"T_SE"_qs, editor);
    bindListItems(u"T_LB"_qs, list);
    bindListIndex(u"T_LB_II"_qs, list);
    bindRadioGroup(u"T_RB"_qs, radios);

    applyTag(u"T_EDIT"_qs, u"2-5,7"_qs);
    EXPECT_EQ(readTag(u"T_EDIT"_qs), u"2-5,7");
    // 500 is above the 1..100 range, so the box holds 100, and "abc" then leaves it there.
    applyTag(u"T_SPIN"_qs, u"500"_qs);
    EXPECT_EQ(readTag(u"T_SPIN"_qs), u"100");  // kept within the range
    applyTag(u"T_SPIN"_qs, u"abc"_qs);
    EXPECT_EQ(readTag(u"T_SPIN"_qs), u"100");
    applyTag(u"T_SPINF"_qs, u"abc"_qs);
    EXPECT_EQ(readTag(u"T_SPINF"_qs), u"1");
    applyTag(u"T_CHCK"_qs, u"1"_qs);
    EXPECT_TRUE(check->isChecked());
    // Any text other than "1" unchecks the box.
    applyTag(u"T_CHCK"_qs, u"yes"_qs);
    EXPECT_FALSE(check->isChecked());
    // A lone LF in the applied text reads back as CRLF.
    applyTag(u"T_SE"_qs, u"a\r\nb\nc"_qs);
    EXPECT_EQ(readTag(u"T_SE"_qs), u"a\r\nb\r\nc");
    applyTag(u"T_LB"_qs, u"a\r\nb\r\n"_qs);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(readTag(u"T_LB"_qs), u"a\r\nb\r\n");
    // The list and its index share one widget. Row 1 is the second of the two items applied above;
    // row 5 does not exist, so row 1 stays selected.
    applyTag(u"T_LB_II"_qs, u"1"_qs);
    EXPECT_EQ(list->currentRow(), 1);
    applyTag(u"T_LB_II"_qs, u"5"_qs);
    EXPECT_EQ(list->currentRow(), 1);

    EXPECT_EQ(readTag(u"T_RB"_qs), u"<none>");  // no checked button: no item
    applyTag(u"T_RB"_qs, u"2"_qs);
    EXPECT_TRUE(radios[1]->isChecked());
    // There is no button 5 in a group of three, and " 3" is refused, so the second button stays
    // checked.
    applyTag(u"T_RB"_qs, u"5"_qs);
    applyTag(u"T_RB"_qs, u" 3"_qs);
    EXPECT_EQ(readTag(u"T_RB"_qs), u"2");
}

}  // namespace
