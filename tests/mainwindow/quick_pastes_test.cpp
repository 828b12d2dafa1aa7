/*
 * Tests the quick pastes: how a list text is split into snippets, how [SELECTED] in a snippet is
 * replaced by the selected text, when QuickPastes reads its list again, and the menu items built
 * from it. QuickPastes takes a function that returns the list text. It calls that function again
 * only after t_LoadNewQuickPastesDataArray is set, and then clears the flag.
 */
#include "mainwindow/quick_pastes.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(QuickPastes, SnippetLines)
{
    // Blank lines (also blank once "{br}" is replaced) take no number; snippets stay untrimmed.
    EXPECT_EQ(quickPasteSnippets(u"a\r\n\r\n b \n \t{br} \u00A0\rx{br}y"_qs),
              (QStringList{u"a"_qs, u" b "_qs, u"x\r\ny"_qs}));
    // The tokens are case-sensitive.
    EXPECT_EQ(quickPasteSnippets(u"{BR}[selected]"_qs), QStringList{u"{BR}[selected]"_qs});
    // An empty list gives no snippets.
    EXPECT_TRUE(quickPasteSnippets(QString()).isEmpty());
    EXPECT_EQ(quickPasteSnippets(kDefaultQuickPastesList),
              (QStringList{u"<b>[SELECTED]</b>"_qs, u"<a href=\"\" rel=\"nofollow ugc\">[SELECTED]</a>"_qs}));
}

TEST(QuickPastes, PasteTextAndLazyReload)
{
    QString list = u"a\r\n\r\nb"_qs;
    QuickPastes pastes([&] { return list; });
    EXPECT_EQ(pastes.quickPasteText(0, u"sel"_qs), u"a");
    EXPECT_EQ(pastes.quickPasteText(1, u"sel"_qs), u"b");
    // An index past the last snippet, or below zero, gives no text.
    EXPECT_FALSE(pastes.quickPasteText(2, u"sel"_qs));
    EXPECT_FALSE(pastes.quickPasteText(-1, u"sel"_qs));

    // A changed list is read only once the flag asks for it.
    list = u"<b>[SELECTED]</b>[SELECTED]"_qs;
    EXPECT_EQ(pastes.quickPasteText(0, u"x"_qs), u"a");
    pastes.t_LoadNewQuickPastesDataArray = true;
    // Every [SELECTED] in the snippet is replaced, not only the first.
    EXPECT_EQ(pastes.quickPasteText(0, u"Цена"_qs), u"<b>Цена</b>Цена");
    EXPECT_FALSE(pastes.t_LoadNewQuickPastesDataArray);
    // An empty selection replaces the token with nothing.
    EXPECT_EQ(pastes.quickPasteText(0, QString()), u"<b></b>");
}

TEST(QuickPastes, MenuItems)
{
    QString list;
    for (int i = 1; i <= 12; ++i)
        list += u"s"_qs + QString::number(i) + u"\n"_qs;
    list.replace(u"s1\n"_qs, QString(120, u'x') + u"\n"_qs);
    QuickPastes pastes([&] { return list; });
    const QList<QuickPasteMenuItem> items = pastes.PopupMenu3Items();
    // Twelve snippets give ten items, and only the first nine captions carry a Ctrl key.
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0].caption, u"(Ctrl+1) "_qs + QString(100, u'x'));  // cut at 100, pasted whole
    EXPECT_EQ(pastes.quickPasteText(0, QString()), QString(120, u'x'));
    EXPECT_EQ(items[8].caption, u"(Ctrl+9) s9");
    EXPECT_EQ(items[9].caption, u"s10");  // the tenth has no key
    for (const QuickPasteMenuItem& item : items)
        EXPECT_TRUE(item.visible && item.enabled);

    list = u"a\n\nb"_qs;
    pastes.t_LoadNewQuickPastesDataArray = true;
    const QList<QuickPasteMenuItem> two = pastes.PopupMenu3Items();
    EXPECT_EQ(two[1].caption, u"(Ctrl+2) b");
    EXPECT_TRUE(two[1].visible);
    // Items past the last snippet stay in the list but are hidden.
    EXPECT_FALSE(two[2].visible);

    list = u"  \r\n"_qs;
    pastes.t_LoadNewQuickPastesDataArray = true;
    const QList<QuickPasteMenuItem> none = pastes.PopupMenu3Items();
    // A list of only blank lines gives one disabled item captioned kNoQuickPastesCaption and hides
    // the rest.
    EXPECT_EQ(none[0].caption, kNoQuickPastesCaption);
    EXPECT_TRUE(none[0].visible);
    EXPECT_FALSE(none[0].enabled);
    EXPECT_FALSE(none[1].visible);
    EXPECT_FALSE(pastes.quickPasteText(0, QString()));
}

}  // namespace
