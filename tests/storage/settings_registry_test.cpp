/*
 * Checks the settings-text helpers without any window: reading items in order, the list form and
 * the strict number parsers, the two project tag orders, and the removal of bindings together with
 * their owner.
 */
#include "storage/settings_registry.h"
#include "storage/settings_tags.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace korvel;

namespace {

TEST(SettingsItems, WalkedInOrder)
{
    // Three items joined by CRLF; the first value holds the second item's opening tag, and the
    // last item is empty.
    const QString text = makeSettingsItem(u"F12_MEMO2"_qs, u"a <F12_MEMO9>x\r\nb"_qs) + u"\r\n"_qs
                         + makeSettingsItem(u"F12_MEMO9"_qs, u"nine"_qs) + u"\r\n"_qs
                         + makeSettingsItem(u"F3_EDIT1"_qs, u""_qs);
    const auto items = readSettingsItems(text);
    // A value holding another item's opening tag cannot cut into that item.
    EXPECT_EQ(items.value(u"F12_MEMO2"_qs), u"a <F12_MEMO9>x\r\nb");
    EXPECT_EQ(items.value(u"F12_MEMO9"_qs), u"nine");
    // An empty item is present with an empty value, which is different from an absent item.
    EXPECT_TRUE(items.contains(u"F3_EDIT1"_qs));
    EXPECT_EQ(items.value(u"F3_EDIT1"_qs), u"");
}

TEST(SettingsItems, MissingOrMisplacedClosingTagsMeanAbsent)
{
    // F2_EDIT1's closing tag comes before its opening tag and none follows it, so the item is
    // absent; the reader still finds F3_EDIT1 later in the same text.
    const auto items = readSettingsItems(u"</F2_EDIT1>x<F2_EDIT1>y <F3_EDIT1>z</F3_EDIT1>"_qs);
    EXPECT_FALSE(items.contains(u"F2_EDIT1"_qs));
    EXPECT_EQ(items.value(u"F3_EDIT1"_qs), u"z");
}

TEST(SettingsValues, Forms)
{
    // Each list entry is followed by CRLF, so an empty list gives "" and parsing drops the final
    // break.
    EXPECT_EQ(listToSettingValue({u"a"_qs, u"b"_qs}), u"a\r\nb\r\n");
    EXPECT_EQ(listToSettingValue({}), u"");
    EXPECT_EQ(settingValueToList(u"a\r\nb\r\n"_qs), (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_TRUE(settingValueToList(u""_qs).isEmpty());
    // The parsers return empty optionals when they refuse a value: letters and a leading space are
    // refused, and a radio number must not be negative.
    EXPECT_EQ(settingValueToInt(u"-3"_qs), -3);
    EXPECT_FALSE(settingValueToInt(u"abc"_qs));
    EXPECT_FALSE(settingValueToInt(u" 2"_qs));
    EXPECT_EQ(settingValueToRadio(u"2"_qs), 2);
    EXPECT_FALSE(settingValueToRadio(u" 2"_qs));
    EXPECT_FALSE(settingValueToRadio(u"-1"_qs));
}

TEST(SettingsTags, BothOrdersHoldTheSame189Tags)
{
    // 189 project tags; both orders end with F1_FILELIST, hold the same set of tags and contain no
    // duplicates.
    EXPECT_EQ(projectSaveOrder().size(), 189);
    QStringList save = projectSaveOrder(), load = projectLoadOrder();
    EXPECT_EQ(save.last(), u"F1_FILELIST");
    EXPECT_EQ(load.last(), u"F1_FILELIST");
    save.sort();
    load.sort();
    EXPECT_EQ(save, load);
    EXPECT_EQ(save.removeDuplicates(), 0);
    EXPECT_EQ(optionsOrder().size(), 13);
}

TEST(SettingsRegistry, BindingsGoAwayWithTheirOwner)
{
    QString stored;
    {
        // The owner's scope ends at the closing brace below.
        QObject owner;
        settingsRegistry().bind(u"F2_EDIT1"_qs,
                                {SettingKind::Text, [] { return std::optional<QString>(u"v"_qs); },
                                 [&](const QString& v) { stored = v; }},
                                &owner);
        const SettingBinding* b = settingsRegistry().find(u"F2_EDIT1"_qs);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->read().value(), u"v");
        b->apply(u"w"_qs);
        EXPECT_EQ(stored, u"w");
    }
    // Once the owner is destroyed, the tag can no longer be found.
    EXPECT_EQ(settingsRegistry().find(u"F2_EDIT1"_qs), nullptr);
}

}  // namespace
