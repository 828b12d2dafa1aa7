/*
 * Builds a tool window of three spin boxes that the duplicate viewer reads: the note column, the
 * source column and the info column. Each box is bound to its own settings key. The getters read
 * the boxes' current values on every call, so there is no apply step and a change counts from the
 * next read.
 */
#include "tablefuncs/ui/duplicate_viewer_options_window.h"

#include "storage/ui/settings_bindings.h"
#include "workbook/ui/escape_closes.h"

#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include <climits>

namespace korvel {

namespace {

// The range is set before the value, so the value is clamped into [0, max] and not into QSpinBox's
// default 0–99 range.
QSpinBox* makeSpin(QWidget* parent, const char* name, int max, int value)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, max);
    spin->setValue(value);
    return spin;
}

}  // namespace

DuplicateViewerOptionsWindow::DuplicateViewerOptionsWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool),
      note_(makeSpin(this, "SpinEdit1", INT_MAX, 2)),
      source_(makeSpin(this, "SpinEdit2", INT_MAX, 1)),
      info_(makeSpin(this, "SpinEdit3", 1000, 0))
{
    setObjectName(QStringLiteral("Form44"));
    setWindowTitle(QStringLiteral("Дополнительно"));
    auto* hotkey = new QLabel(QStringLiteral("Хоткей - пробел"), this);
    hotkey->setObjectName(QStringLiteral("Label1"));
    auto* layout = new QFormLayout(this);
    layout->addRow(hotkey);
    layout->addRow(QStringLiteral("Куда вставить"), note_);
    layout->addRow(QStringLiteral("Откуда брать"), source_);
    layout->addRow(QStringLiteral("Номер столбца для отображения информации"), info_);

    // Escape closes the window through the named action.
    closeOnEscape(this, "EscAction");

    bindSpinBox(QStringLiteral("F44_SPIN1"), note_);
    bindSpinBox(QStringLiteral("F44_SPIN2"), source_);
    bindSpinBox(QStringLiteral("F44_SPIN3"), info_);
}

int DuplicateViewerOptionsWindow::noteColumn() const
{
    return note_->value();
}

int DuplicateViewerOptionsWindow::sourceColumn() const
{
    return source_->value();
}

int DuplicateViewerOptionsWindow::infoColumn() const
{
    return info_->value();
}

}  // namespace korvel
