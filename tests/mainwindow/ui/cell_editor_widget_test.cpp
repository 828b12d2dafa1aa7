#include "mainwindow/ui/cell_editor_widget.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

using namespace korvel;

namespace {

using Sci = QsciScintillaBase;

// A long text as cells hold them: sentences, long words, line breaks.
QString longText()
{
    QString text;
    for (int i = 0; text.size() < 150000; ++i) {
        text += QStringLiteral("Тёплая куртка с капюшоном, размер %1. Характеристики:  производительность\tвысокая; ")
                    .arg(40 + i % 12);
        if (i % 7 == 0)
            text += QStringLiteral("https://shop.example.com/catalog/outerwear/item-%1.html ").arg(i);
        if (i % 500 == 0)
            text += QStringLiteral("\r\n");
    }
    return text;
}

// A word wider than any editor (an image as base64 data) with characters of one to four bytes.
QString giantWord()
{
    return QStringLiteral("data:image/png;base64,") + QStringLiteral("iVBORw0KGgoЖЖ😀").repeated(300);
}

CellEditorWidget* shownEditor(CellEditorWidget& editor, int width)
{
    editor.resize(width, 300);
    editor.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor, kSharedWaitMs));
    return &editor;
}

// The editor's picture, and its picture once the whole text has one style, as Scintilla shows a
// text that is not cut in pieces.
std::pair<QImage, QImage> withAndWithoutPieces(CellEditorWidget& editor)
{
    const QImage pieces = editor.grab().toImage();
    editor.SendScintilla(Sci::SCI_STARTSTYLING, 0L);
    editor.SendScintilla(Sci::SCI_SETSTYLING, editor.SendScintilla(Sci::SCI_GETLENGTH), 0L);
    return {pieces, editor.grab().toImage()};
}

TEST(CellEditorWidget, LongTextLooksAndWrapsAsOneRunOfText)
{
    const QString text = longText();
    for (const int width : {317, 700, 1203}) {
        CellEditorWidget editor;
        shownEditor(editor, width);
        editor.setEditorText(text);
        ASSERT_EQ(editor.editorText(), text);
        auto [pieces, oneRun] = withAndWithoutPieces(editor);
        EXPECT_TRUE(pieces == oneRun) << "start of the text, width " << width;

        // After keys at the end and a space in the middle, which styles the text again from there.
        editor.setEditorText(text);
        editor.SendScintilla(Sci::SCI_GOTOPOS, editor.SendScintilla(Sci::SCI_GETLENGTH) / 2);
        QTest::keyClick(&editor, Qt::Key_Space);
        editor.SendScintilla(Sci::SCI_DOCUMENTEND);
        QTest::keyClicks(&editor, QStringLiteral("zz r"));
        QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_A, QStringLiteral("ф"), {});
        std::tie(pieces, oneRun) = withAndWithoutPieces(editor);
        EXPECT_TRUE(pieces == oneRun) << "end of the text, width " << width;
    }
}

// Checks that the editor's styles change only before a word (where a wrapping line may break
// anyway) or inside a word of more than 1 KB, never inside a character; the number of changes
// inside such words.
int styleChangesInGiantWords(CellEditorWidget& editor)
{
    // The rest of the text is styled as it is for drawing: from where the styles stop.
    editor.SendScintilla(Sci::SCI_COLOURISE, editor.SendScintilla(Sci::SCI_GETENDSTYLED), -1L);
    const QByteArray bytes = editor.text().toUtf8();
    int inGiantWord = 0;
    qsizetype wordStart = 0;
    long previous = editor.SendScintilla(Sci::SCI_GETSTYLEAT, 0L);
    for (qsizetype i = 1; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool space = byte == ' ' || byte == '\t';
        const bool afterSpace = bytes[i - 1] == ' ' || bytes[i - 1] == '\t';
        if (!space && afterSpace)
            wordStart = i;
        const long style = editor.SendScintilla(Sci::SCI_GETSTYLEAT, long(i));
        if (style == std::exchange(previous, style))
            continue;
        EXPECT_NE(byte & 0xC0, 0x80) << "a style changes inside a character at byte " << i;
        if (wordStart == i)
            continue;
        EXPECT_GE(i - wordStart, 1024) << "a style changes where no line breaks, at byte " << i;
        ++inGiantWord;
    }
    return inGiantWord;
}

TEST(CellEditorWidget, PiecesChangeStyleOnlyBeforeAWordOrInsideAGiantWord)
{
    CellEditorWidget editor;
    shownEditor(editor, 700);
    const QString giant = giantWord();
    const QString text = longText() + giant + QStringLiteral(" конец");
    editor.setEditorText(text);
    EXPECT_GT(styleChangesInGiantWords(editor), (giant.toUtf8().size() - 1024) / 30);

    // Keys inside a word and inside the giant word style the text again from there.
    editor.SendScintilla(Sci::SCI_GOTOPOS, 6L);
    QTest::keyClick(&editor, Qt::Key_Y);
    editor.SendScintilla(Sci::SCI_GOTOPOS, long(text.toUtf8().indexOf("ЖЖ😀", 200000)));
    QTest::keyClick(&editor, Qt::Key_Y);
    QTest::keyClick(&editor, Qt::Key_Space);
    EXPECT_GT(styleChangesInGiantWords(editor), 0);
}

TEST(CellEditorWidget, PiecesLookAsTheTextAfterTheFontAndTheStateChange)
{
    CellEditorWidget editor;
    shownEditor(editor, 700);
    editor.setEditorText(longText());
    QFont font = editor.font();
    font.setPointSize(font.pointSize() + 3);
    editor.setFont(font);
    editor.setEnabled(false);
    auto [pieces, oneRun] = withAndWithoutPieces(editor);
    EXPECT_TRUE(pieces == oneRun);
}

TEST(CellEditorWidget, EditsOfALongTextGiveTheWholeText)
{
    CellEditorWidget editor;
    shownEditor(editor, 700);
    QStringList edited;
    QObject::connect(&editor, &CellEditorWidget::userEdited, [&edited](const QString& t) { edited << t; });
    const QString text = longText();

    editor.setEditorText(text);
    editor.SendScintilla(Sci::SCI_DOCUMENTEND);
    QTest::keyClick(&editor, Qt::Key_X);
    editor.SendScintilla(Sci::SCI_GOTOPOS, 6L);  // after "Тёп", two bytes a letter
    QTest::keyClick(&editor, Qt::Key_Y);
    ASSERT_EQ(edited.size(), 2);
    EXPECT_EQ(edited[0], text + u'x');
    EXPECT_EQ(edited[1], text.left(3) + u'y' + text.mid(3) + u'x');

    // Text set from code is no edit, nor is text that only adds to the end; the editor's own undo
    // then starts afresh.
    editor.setEditorText(text + QStringLiteral("ab"));
    editor.setEditorText(text + QStringLiteral("abc"));
    EXPECT_EQ(editor.editorText(), text + QStringLiteral("abc"));
    EXPECT_FALSE(editor.isUndoAvailable());
    editor.setEditorText(QStringLiteral("коротко"));
    EXPECT_EQ(editor.editorText(), u"коротко");
    EXPECT_EQ(edited.size(), 2);
}

}  // namespace
