/*
 * Builds the tool buttons and the ANSI/UTF8 radio pair that the file tool windows share. Each
 * button comes from one spec: it is named and given a tooltip, then either an icon from the
 * parent's style or its hint as text.
 */
#include "filetools/ui/file_tool_controls.h"

#include "workbook/command_guard.h"
#include "workbook/ui/named.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QToolButton>

namespace korvel {

QList<QToolButton*> makeToolButtons(QWidget* parent, const QList<ToolButtonSpec>& specs)
{
    QList<QToolButton*> buttons;
    for (const ToolButtonSpec& tool : specs) {
        auto* button = named(new QToolButton(parent), tool.name);
        button->setToolTip(tool.hint);
        if (tool.icon) {
            button->setIcon(parent->style()->standardIcon(*tool.icon));
        } else {
            button->setText(tool.hint);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        // Specs with an empty function get no connection. The parent is the connection's context,
        // so the connection ends when the parent is destroyed.
        if (tool.run)
            QObject::connect(button, &QToolButton::clicked, parent, guarded(tool.run));
        buttons << button;
    }
    return buttons;
}

EncodingPair encodingPair(const char* ansiName, const char* utf8Name, QWidget* parent)
{
    EncodingPair pair{named(new QRadioButton(QStringLiteral("ANSI"), parent), ansiName),
                      named(new QRadioButton(QStringLiteral("UTF8"), parent), utf8Name)};
    pair.utf8->setChecked(true);
    // The group confines exclusivity to these two, so other radio buttons under the same parent
    // neither uncheck them nor are unchecked by them.
    auto* group = new QButtonGroup(parent);
    group->addButton(pair.ansi);
    group->addButton(pair.utf8);
    return pair;
}

}  // namespace korvel
