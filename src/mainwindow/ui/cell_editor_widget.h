#pragma once

#include "workbook/cell_editor.h"

#include <QKeySequence>
#include <QList>
#include <Qsci/qsciscintilla.h>

namespace korvel {

// The cell editor above a sheet's grid. Text set from code (setEditorText) emits nothing; every
// change the user makes emits userEdited with the whole text.
class CellEditorWidget : public QsciScintilla, public CellEditor {
    Q_OBJECT
public:
    explicit CellEditorWidget(QWidget* parent = nullptr);

    QString editorText() const override;
    void setEditorText(const QString& text) override;
    bool isEditorEnabled() const override;
    void setEditorEnabled(bool enabled) override;

    // Drops the editor's own bindings of `keys` (QScintilla's Ctrl+D duplicates the line, Esc cancels),
    // so that the window's shortcuts on those keys run while the editor has the focus.
    void releaseKeys(const QList<QKeySequence>& keys);

signals:
    void userEdited(const QString& text);

private:
    bool settingFromCode_ = false;
};

}  // namespace korvel
