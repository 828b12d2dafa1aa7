#include "web/page_messages.h"

#include <QRandomGenerator>
#include <QVariant>

#include <array>

namespace korvel {

namespace {

struct PrefixRoute {
    const char16_t* prefix;
    PageMessageKind kind;
    bool keepPrefix;
};

// Tested in this order; the first prefix that matches decides.
constexpr std::array kPreviewRoutes = {
    PrefixRoute{u"[JSDATA][ANSWER]:", PageMessageKind::ScrollAnswer, false},
    PrefixRoute{u"[JSRESULT]:", PageMessageKind::ScriptResult, false},
    PrefixRoute{u"[JSRESULT2]:", PageMessageKind::Characteristic, false},
    PrefixRoute{u"[JSRESULT3]:", PageMessageKind::SelectedText, false},
    PrefixRoute{u"[JSRESULT6]:", PageMessageKind::ImageAddress, false},
    PrefixRoute{u"[JSRESULT_MULTI]", PageMessageKind::ThumbnailClick, true},
};

constexpr PrefixRoute kPickerRoute{u"[WM][", PageMessageKind::ElementReport, true};

const QString kTokenStart = QStringLiteral("[KORVEL:");

std::optional<PageMessage> route(const QString& text, const PrefixRoute& r)
{
    const QString prefix = QString::fromUtf16(r.prefix);
    if (!text.startsWith(prefix))
        return std::nullopt;
    return PageMessage{r.kind, r.keepPrefix ? text : text.mid(prefix.size())};
}

}  // namespace

std::optional<PageMessage> classifyPreviewMessage(const QString& text)
{
    for (const PrefixRoute& r : kPreviewRoutes) {
        if (auto m = route(text, r))
            return m;
    }
    return std::nullopt;
}

std::optional<PageMessage> classifyPickerMessage(const QString& text)
{
    return route(text, kPickerRoute);
}

bool looksLikePageMessage(const QString& text)
{
    return classifyPreviewMessage(text) || classifyPickerMessage(text);
}

RoutedAlert routePageAlert(const QString& text, const QString& pageToken, const QString& runToken)
{
    if (auto stripped = stripPageToken(text, pageToken))
        return {AlertRoute::Program, *stripped};
    if (auto stripped = stripPageToken(text, runToken))
        return {looksLikePageMessage(*stripped) ? AlertRoute::UserScript : AlertRoute::UserText, *stripped};
    // A token of a run that has ended, or of a page no longer shown, is not the page's own text either.
    if (looksLikePageMessage(text) || text.startsWith(kTokenStart))
        return {AlertRoute::Ignored, text};
    return {AlertRoute::PageDialog, text};
}

QString userRunReporterScript()
{
    // Everything the reporter uses is taken before the page's scripts run; the property can be neither
    // replaced nor shadowed by them.
    return QStringLiteral(
        "(function(){var pageAlert=window.alert,apply=Reflect.apply,text=String;"
        "Object.defineProperty(window,'__korvelUserRun',{value:function(token){token=text(token);"
        "return function alert(message){apply(pageAlert,window,[token+text(message)]);};}});})();");
}

QString userRunScript(const QString& code, const QString& token)
{
    // A block, not a function: the page reaches neither its text nor its alert through the callers
    // of its own functions, and the script's var declarations still land among the page's globals.
    return QStringLiteral("{let alert=typeof __korvelUserRun==='function'?__korvelUserRun('%1'):function(){};\n%2\n}")
        .arg(token, code);
}

QString collectingScript(const QString& code)
{
    // The isolated world has its own window object: replacing alert here leaves the page's alone.
    return QStringLiteral("(function(){var __korvelMessages=[];"
                          "window.alert=function(t){__korvelMessages.push(String(t));};"
                          "try{(function(){\n%1\n})();}catch(e){}"
                          "return __korvelMessages;})()")
        .arg(code);
}

QStringList collectedMessages(const QVariant& result)
{
    QStringList texts;
    for (const QVariant& v : result.toList()) {
        if (v.typeId() == QMetaType::QString)
            texts << v.toString();
    }
    return texts;
}

QString newPageToken()
{
    QString token = kTokenStart;
    for (int i = 0; i < 4; ++i)
        token += QString::number(QRandomGenerator::system()->generate(), 16);
    return token + u']';
}

std::optional<QString> stripPageToken(const QString& text, const QString& token)
{
    if (token.isEmpty() || !text.startsWith(token))
        return std::nullopt;
    return text.mid(token.size());
}

}  // namespace korvel
