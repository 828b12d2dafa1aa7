/*
 * Tests how texts the page sends back are sorted: preview and picker messages by their leading
 * prefix, and string results collected from a script run. It also covers page tokens, which must
 * lead a text, and alerts routed by the page token of a program-built page and by the token of an
 * open user-script run.
 */
#include "web/page_messages.h"

#include <gtest/gtest.h>

#include <QVariant>

using namespace korvel;

namespace {

// The text, the kind it should be sorted into (none if it is not a preview message) and the
// payload expected.
struct RouteCase {
    const char* text;
    std::optional<PageMessageKind> kind;
    const char* payload;
};

}  // namespace

TEST(PageMessages, PreviewPrefixesRouteInOrderAtTheStartOnly)
{
    // A prefix counts only at the very start and in the case shown. The payload is the text after
    // the prefix's colon, blanks kept, except for thumbnail clicks, whose payload is the whole
    // text. Element reports are not preview messages.
    const RouteCase cases[] = {
        {"[JSRESULT]:abc", PageMessageKind::ScriptResult, "abc"},
        {"x[JSRESULT]:abc", std::nullopt, ""},
        {"[JSRESULT2]: name ", PageMessageKind::Characteristic, " name "},
        {"[JSRESULT3]:", PageMessageKind::SelectedText, ""},
        {"[JSRESULT6]://img/a.jpg", PageMessageKind::ImageAddress, "//img/a.jpg"},
        {"[JSRESULT_MULTI][GTSGROW]:7,3", PageMessageKind::ThumbnailClick, "[JSRESULT_MULTI][GTSGROW]:7,3"},
        {"[JSDATA][ANSWER]:120,0", PageMessageKind::ScrollAnswer, "120,0"},
        {"[jsresult]:lower case", std::nullopt, ""},
        {"[WM][HierarchyList]:", std::nullopt, ""},
        {"hello", std::nullopt, ""},
    };
    for (const RouteCase& c : cases) {
        const auto m = classifyPreviewMessage(QString::fromUtf8(c.text));
        ASSERT_EQ(m.has_value(), c.kind.has_value()) << c.text;
        if (m) {
            EXPECT_EQ(m->kind, *c.kind) << c.text;
            EXPECT_EQ(m->payload, QString::fromUtf8(c.payload)) << c.text;
        }
    }
}

TEST(PageMessages, PickerKnowsOnlyItsElementReport)
{
    // The picker takes only element reports, with the whole text as the payload.
    const auto m = classifyPickerMessage(u"[WM][HierarchyList]:[ES]IMG[IS]src = a{br}"_qs);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, PageMessageKind::ElementReport);
    EXPECT_EQ(m->payload, u"[WM][HierarchyList]:[ES]IMG[IS]src = a{br}"_qs);
    EXPECT_FALSE(classifyPickerMessage(u"[JSRESULT]:abc"_qs));
    EXPECT_TRUE(looksLikePageMessage(u"[JSRESULT]:abc"_qs));
    // looksLikePageMessage accepts even an unfinished bracket at the start, but not a bracket text
    // placed later.
    EXPECT_TRUE(looksLikePageMessage(u"[WM][x"_qs));
    EXPECT_FALSE(looksLikePageMessage(u"Hello [JSRESULT]:"_qs));
}

TEST(PageMessages, CollectedMessagesKeepStringsInOrder)
{
    // Only string entries are kept, in order; the number 5 is dropped, and a null variant gives an
    // empty list.
    const QVariantList result{u"[JSRESULT]:1"_qs, 5, u"[JSRESULT]:2"_qs};
    EXPECT_EQ(collectedMessages(result), (QStringList{u"[JSRESULT]:1"_qs, u"[JSRESULT]:2"_qs}));
    EXPECT_TRUE(collectedMessages(QVariant()).isEmpty());
    // The wrapped script keeps the user text verbatim, "%1" included, so that text is not filled
    // in as an argument.
    const QString script = collectingScript(u"alert('%1 x');"_qs);
    EXPECT_TRUE(script.contains(u"alert('%1 x');"_qs));
}

TEST(PageMessages, PageTokenMustLeadTheText)
{
    // Two new tokens differ; a token is stripped only when it opens the text, and an empty token
    // strips nothing.
    const QString token = newPageToken();
    EXPECT_NE(token, newPageToken());
    EXPECT_EQ(stripPageToken(token + u"[JSRESULT_MULTI]1,2"_qs, token), u"[JSRESULT_MULTI]1,2"_qs);
    EXPECT_FALSE(stripPageToken(u"[JSRESULT_MULTI]1,2"_qs, token));
    EXPECT_FALSE(stripPageToken(u"x"_qs + token, token));
    EXPECT_FALSE(stripPageToken(u"anything"_qs, QString()));
}

TEST(PageMessages, AlertsRouteByTokenRunAndPrefix)
{
    struct Case {
        const char* text;
        const char* pageToken;
        const char* runToken;  // "" when no run is open
        AlertRoute route;
        const char* routed;
    };
    // A text opening with the page token goes to the program, token removed, whether or not a run
    // is open. During a run, a text opening with the run's token is the script's message when a
    // known prefix follows at once, and user text otherwise. Texts that imitate program messages
    // without the right token are ignored in every state shown.
    const Case cases[] = {
        // A program-built page's alert, with or without a run.
        {"[T][JSRESULT_MULTI][GTSGROW]:1,2", "[T]", "", AlertRoute::Program, "[JSRESULT_MULTI][GTSGROW]:1,2"},
        {"[T]anything", "[T]", "[KORVEL:r]", AlertRoute::Program, "anything"},
        // The user's script marks its texts with its run's token: prefixed ones are its messages,
        // others are shown.
        {"[KORVEL:r][JSRESULT]:42", "", "[KORVEL:r]", AlertRoute::UserScript, "[JSRESULT]:42"},
        {"[KORVEL:r][WM][HierarchyList]:", "[T]", "[KORVEL:r]", AlertRoute::UserScript, "[WM][HierarchyList]:"},
        {"[KORVEL:r]hello", "", "[KORVEL:r]", AlertRoute::UserText, "hello"},
        {"[KORVEL:r] [JSRESULT]:42", "", "[KORVEL:r]", AlertRoute::UserText, " [JSRESULT]:42"},
        // The page's own alerts during the run are not the run's.
        {"[JSRESULT]:42", "", "[KORVEL:r]", AlertRoute::Ignored, "[JSRESULT]:42"},
        {"[JSRESULT2]:EVIL2", "[T]", "[KORVEL:r]", AlertRoute::Ignored, "[JSRESULT2]:EVIL2"},
        {"hello", "", "[KORVEL:r]", AlertRoute::PageDialog, "hello"},
        // A token of an ended run, or one guessed, counts for nothing and shows no dialog.
        {"[KORVEL:old][JSRESULT]:42", "", "[KORVEL:r]", AlertRoute::Ignored, "[KORVEL:old][JSRESULT]:42"},
        {"[KORVEL:r][JSRESULT]:42", "", "", AlertRoute::Ignored, "[KORVEL:r][JSRESULT]:42"},
        // Outside a run: the page imitating the program is dropped, its other alerts are its own.
        {"[JSRESULT]:42", "", "", AlertRoute::Ignored, "[JSRESULT]:42"},
        {"[JSRESULT]:42", "[T]", "", AlertRoute::Ignored, "[JSRESULT]:42"},
        {"[T", "[T]", "", AlertRoute::PageDialog, "[T"},
        {"hello", "", "", AlertRoute::PageDialog, "hello"},
    };
    for (const Case& c : cases) {
        // Both tokens are passed as plain text, and an empty run token stands for no open run.
        const RoutedAlert a = routePageAlert(QString::fromUtf8(c.text), QString::fromUtf8(c.pageToken),
                                             QString::fromUtf8(c.runToken));
        EXPECT_EQ(a.route, c.route) << c.text;
        EXPECT_EQ(a.text, QString::fromUtf8(c.routed)) << c.text;
    }
}
