#include "mainwindow/ui/main_window.h"

#include "support/recording_host.h"
#include "support/temp_config.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace korvel;

namespace {

// A caption as it is drawn: "&&" is one "&", a single "&" marks the mnemonic and is not drawn.
QString drawnText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The width the widest line of `text` takes in `widget`'s font.
int textWidth(const QWidget* widget, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The width `w` has in its window, or, where the test's small screen keeps a window narrower than its
// layout asks (a window of no fixed size), the width its layout gives it at least there: a caption
// cut at that width is cut on every screen.
int givenWidth(const QWidget* w)
{
    const QWidget* window = w->window();
    const bool fixedWindow = window->minimumWidth() == window->maximumWidth();
    if (fixedWindow || window->width() >= window->minimumSizeHint().width())
        return w->width();
    return std::clamp(std::max(w->width(), w->minimumSizeHint().width()), w->minimumWidth(), w->maximumWidth());
}

// The room the style leaves for the caption of `button` at `width`, or -1 when it shows no caption.
int captionRoom(const QAbstractButton* button, int width)
{
    QStyle* style = button->style();
    if (auto* tool = qobject_cast<const QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return -1;
        QStyleOptionToolButton option;
        option.initFrom(tool);
        option.rect.setWidth(width);
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, tool);
        QRect room = style->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, tool);
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
            room.setLeft(room.left() + tool->iconSize().width() + 4);
        return room.adjusted(frame, frame, -frame, -frame).width();
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect.setWidth(width);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    int room = style->subElementRect(contents, &option, button).width();
    if (contents == QStyle::SE_PushButtonContents && !button->icon().isNull())
        room -= button->iconSize().width() + 4;
    return room;
}

// The room a label leaves at `width` for one line of its text, or -1 when its text wraps or is no
// plain text.
int captionRoom(const QLabel* label, int width)
{
    if (label->wordWrap() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return -1;
    const int frame = label->width() - label->contentsRect().width();
    return width - frame - 2 * std::max(label->margin(), 0) - std::max(label->indent(), 0);
}

// Every caption of a button or label shown in `window`, each one that is cut short.
QStringList cutCaptions(QWidget* window)
{
    QCoreApplication::processEvents();
    QStringList cut;
    const auto check = [&](const QWidget* w, const QString& text, int room) {
        if (room < 0 || text.trimmed().isEmpty() || !w->isVisibleTo(window))
            return;
        const int needed = textWidth(w, text);
        if (needed > room)
            cut << QStringLiteral("%1 %2 \"%3\": %4 px for %5 px")
                       .arg(window->objectName(), w->objectName(), text)
                       .arg(room)
                       .arg(needed);
    };
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        check(b, drawnText(b->text()), captionRoom(b, givenWidth(b)));
    for (const QLabel* l : window->findChildren<QLabel*>())
        check(l, l->textFormat() == Qt::PlainText ? l->text() : drawnText(l->text()), captionRoom(l, givenWidth(l)));
    return cut;
}

}  // namespace

// Every window the main window builds, shown as it opens, shows each caption of its buttons and labels
// whole: none is cut at an edge of its control.
TEST(WholeCaptions, EveryButtonAndLabelOfEveryWindow)
{
    TempConfig config;
    RecordingHost host;
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList cut = cutCaptions(&window);
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &window || qobject_cast<QMenu*>(w) || w->objectName().isEmpty())
            continue;
        const bool shown = w->isVisible();
        w->show();
        cut << cutCaptions(w);
        // The pages of the window's page controls, each shown in turn.
        for (QTabWidget* pages : w->findChildren<QTabWidget*>()) {
            const int current = pages->currentIndex();
            for (int page = 0; page < pages->count(); ++page) {
                if (page == current || !pages->isVisibleTo(w))
                    continue;
                pages->setCurrentIndex(page);
                cut << cutCaptions(w);
            }
            pages->setCurrentIndex(current);
        }
        if (!shown)
            w->hide();
        ++windows;
    }
    EXPECT_GT(windows, 40) << "the tool windows were not built";
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}
