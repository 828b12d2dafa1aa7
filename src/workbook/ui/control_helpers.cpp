/*
 * Glue between Qt controls and the core text helpers: editor search, number stepping in a line
 * edit, and filling, searching and cross-highlighting list boxes. Searches work on QString
 * character positions while Scintilla selects by UTF-8 byte offsets, so two local helpers convert
 * each way.
 */
#include "workbook/ui/control_helpers.h"

#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/named.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStatusBar>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

namespace korvel {

namespace {

// Prefix of every count these helpers show.
const QString kFound = QStringLiteral("Найдено: ");

// Selects in the editor the characters [start, start + length) of its text.
void selectByCharacters(QsciScintilla* SE, int start, int length)
{
    // Scintilla counts UTF-8 bytes; convert the character positions.
    const QString text = SE->text();
    // Example: in "äb", start 1 gives byte 2, since "ä" takes two UTF-8 bytes; length 1 then gives
    // byte 3.
    const int from = int(text.left(start).toUtf8().size());
    const int to = from + int(text.mid(start, length).toUtf8().size());
    SE->SendScintilla(QsciScintilla::SCI_SETSEL, from, to);
}

int selectionEndInCharacters(QsciScintilla* SE)
{
    const QString text = SE->text();
    const long endByte = SE->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    // Decodes the text's first endByte UTF-8 bytes and counts the characters, e.g. byte 3 of "äb"
    // is character 2.
    return int(QString::fromUtf8(text.toUtf8().left(endByte)).size());
}

int searchList(const QString& Str, QListWidget* LB1)
{
    // Both sides are lowered, so matching ignores case; an empty needle selects nothing and
    // returns 0.
    const QString needle = AnsiLowerCase(ClearStringTails(Str));
    LB1->clearSelection();
    int count = 0;
    QListWidgetItem* first = nullptr;
    if (!needle.isEmpty()) {
        for (int i = 0; i < LB1->count(); ++i) {
            QListWidgetItem* item = LB1->item(i);
            if (AnsiLowerCase(item->text()).contains(needle)) {
                item->setSelected(true);
                ++count;
                if (!first)
                    first = item;
            }
        }
    }
    // With no match the view still scrolls back to the first item.
    if (!first && LB1->count() > 0)
        first = LB1->item(0);
    if (first)
        LB1->scrollToItem(first, QAbstractItemView::PositionAtTop);
    return count;
}

}  // namespace

QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int value, const QString& hint)
{
    auto* spin = named(new QSpinBox(parent), name);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    spin->setToolTip(hint);
    return spin;
}

void setupHtmlEditor(QsciScintilla* editor, int numberDigits)
{
    editor->setUtf8(true);
    editor->setLexer(new QsciLexerHTML(editor));
    editor->setEolMode(QsciScintilla::EolWindows);
    editor->setWrapMode(QsciScintilla::WrapWord);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, QString(numberDigits, u'0'));
}

void MakeSynEditSearch_NEW(QsciScintilla* SE, const QString& SubStrToFind, bool FindNext, bool IgnoreCase)
{
    QString text = SE->text();
    if (text.isEmpty() || SubStrToFind.isEmpty()) {
        // Empty text or search string: the selection collapses to the caret.
        SE->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, SE->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
        return;
    }
    QString needle = SubStrToFind;
    // Matches the CR LF line ends that setupHtmlEditor gives an editor.
    needle.replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
    if (IgnoreCase) {
        text = AnsiLowerCase(text);
        needle = AnsiLowerCase(needle);
    }
    // At most two passes: the first starts at the selection end when FindNext is set, else at 0.
    // After a missed FindNext pass, the search restarts from 0 only if the needle occurs somewhere
    // and the user agrees, and that second pass never asks again.
    for (bool next = FindNext;; next = false) {
        const int start = next ? selectionEndInCharacters(SE) : 0;
        const qsizetype hit = text.indexOf(needle, start);
        if (hit >= 0) {
            selectByCharacters(SE, int(hit), int(needle.size()));
            return;
        }
        if (!next || !text.contains(needle) || !host().confirm(QStringLiteral("Произвести поиск от начала текста?")))
            break;
    }
    SE->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, SE->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
}

void IncDecEditIntValue(QLineEdit* Edit1, int MinValue, int MaximalValue, bool IsINC)
{
    QString result;
    // On false the edit keeps its text as typed.
    if (IncDecIntText(Edit1->text(), MinValue, MaximalValue, IsINC, result))
        Edit1->setText(result);
}

QString GetFirstAndSplitToLB(const QString& Str, const QString& Separator, QListWidget* LB3)
{
    // Hidden while refilled, and shown only for two or more items.
    LB3->hide();
    LB3->clear();
    QStringList items;
    const QString first = GetFirstAndSplitToList(Str, Separator, items);
    LB3->addItems(items);
    if (items.size() > 1)
        LB3->show();
    if (LB3->count() > 0)
        LB3->setCurrentRow(0);
    return first;
}

void ListBox12WordHighLight(QListWidget* LB1, QListWidget* LB2, QLabel* InfoLabel)
{
    const QList<QListWidgetItem*> selected = LB1->selectedItems();
    if (selected.isEmpty()) {
        InfoLabel->setText(kFound + QStringLiteral("0"));
        return;
    }
    QStringList words;
    // Only LB1's first selected item counts; an LB2 item is selected when any of its words is
    // among that item's words.
    GETWordsFromStrToSL(selected.first()->text(), words);
    LB2->clearSelection();
    int count = 0;
    for (int i = 0; i < LB2->count(); ++i) {
        QStringList itemWords;
        GETWordsFromStrToSL(LB2->item(i)->text(), itemWords);
        const bool shares = std::any_of(itemWords.begin(), itemWords.end(),
                                        [&](const QString& w) { return words.contains(w); });
        if (shares) {
            LB2->item(i)->setSelected(true);
            ++count;
        }
    }
    InfoLabel->setText(kFound + QString::number(count));
}

void SearchToLB(const QString& Str, QListWidget* LB1, QLabel* InfoLabel)
{
    InfoLabel->setText(kFound + QString::number(searchList(Str, LB1)));
}

void SearchToLB2(const QString& Str, QListWidget* LB1, QStatusBar* SB, int SBi)
{
    const int count = searchList(Str, LB1);
    if (!SB)
        return;
    // Panels are the bar's direct QLabel children in child order. A null bar or an SBi out of
    // range leaves the count unshown, though the list is still searched.
    const QList<QLabel*> panels = SB->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (SBi >= 0 && SBi < panels.size())
        panels[SBi]->setText(kFound + QString::number(count));
}

}  // namespace korvel
