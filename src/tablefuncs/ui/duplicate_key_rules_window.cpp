/*
 * Shows a tool window with a QScintilla editor under a "what|with what" caption, in which the rule
 * lines are typed. bindScintilla ties the editor to the settings key F51_SE1, Escape closes the
 * window, and rules() returns the editor's text with CR LF line breaks.
 */
#include "tablefuncs/ui/duplicate_key_rules_window.h"

#include "workbook/ui/escape_closes.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/ui/control_helpers.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QVBoxLayout>

namespace korvel {

DuplicateKeyRulesWindow::DuplicateKeyRulesWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool), editor_(new QsciScintilla(this))
{
    setObjectName(QStringLiteral("Form51"));
    setWindowTitle(QStringLiteral("Предварительная поиск-замена для функций проверки на дубли"));
    editor_->setObjectName(QStringLiteral("SynEdit1"));
    setupHtmlEditor(editor_, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Что заменить|на что заменить"), this));
    // Stretch factor 1 gives the editor all spare height below the caption.
    layout->addWidget(editor_, 1);
    resize(520, 360);
    closeOnEscape(this, editor_, "Action1");
    bindScintilla(QStringLiteral("F51_SE1"), editor_);
}

QString DuplicateKeyRulesWindow::rules() const
{
    QString text = editor_->text();
    // CR LF is turned into LF first, so the second replace cannot produce CR CR LF. For example,
    // "a\r\nb\nc" becomes "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

}  // namespace korvel
