#include "mainwindow/ui/cell_editor_widget.h"

#include "mainwindow/ui/scintilla_text.h"
#include "workbook/host.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscidocument.h>

#include <cstring>
#include <new>
#include <utility>

namespace korvel {

namespace {

// From this many bytes of text on, the text is laid out from pieces.
constexpr long kLongText = 64 * 1024;
// Position cache entries while the text is long: room for the pieces of megabytes of text that
// never repeats; and Scintilla's own number for short texts.
constexpr long kLongTextPieces = 1L << 19;
constexpr long kShortTextPieces = 1024;
// A word longer than this (in bytes) is wider than the editor can be: after its first this many
// bytes it is cut in pieces of kPieceBytes, which with their last character (up to 4 bytes) stay
// shorter than the 30 bytes of the longest run that Scintilla caches.
constexpr int kLongWord = 1024;
constexpr int kPieceBytes = 26;

// The two styles that pieces take in turn; both look as the text's own style 0.
constexpr char kPieceStyles[] = {1, 2};

bool isSpace(char byte)
{
    return byte == ' ' || byte == '\t';
}

// The styles of `bytes` (UTF-8, from the start of a word or of a space) in pieces. A piece is a
// word with the spaces after it, so that a style changes only where a wrapping line may break
// anyway, before a word; a word longer than kLongWord is cut further, at characters. `before` is
// the style of the byte before.
QByteArray pieceStyles(QByteArrayView bytes, char before)
{
    QByteArray styles(bytes.size(), before);
    char style = before;
    qsizetype piece = 0, limit = 0;
    bool inWord = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        const bool wordStart = !isSpace(byte) && !inWord;
        inWord = !isSpace(byte);
        const bool characterStart = (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        if (wordStart || (inWord && characterStart && piece >= limit)) {
            style = style == kPieceStyles[0] ? kPieceStyles[1] : kPieceStyles[0];
            limit = wordStart ? kLongWord : kPieceBytes;
            piece = 0;
        }
        styles[i] = style;
        ++piece;
    }
    return styles;
}

// The length in UTF-16 units, as the grid counts a cell, of `size` bytes of UTF-8.
qsizetype utf16Length(const char* bytes, qsizetype size)
{
    qsizetype units = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;  // a character beyond the basic plane takes two units
    }
    return units;
}

QString partNoteText(qsizetype shown, qsizetype whole)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return QStringLiteral("Ячейка слишком длинная для редактора: показаны первые %1 из %2 символов, только для "
                          "просмотра.")
        .arg(russian.toString(shown), russian.toString(whole));
}

}  // namespace

CellEditorWidget::CellEditorWidget(QWidget* parent) : QsciScintilla(parent), partNote_(new QLabel(this))
{
    setUtf8(true);
    setWrapMode(QsciScintilla::WrapWord);
    setEdgeMode(QsciScintilla::EdgeNone);
    setMarginLineNumbers(0, true);
    setMarginWidth(0, QStringLiteral("000"));
    setMarginWidth(1, 0);
    setEolMode(QsciScintilla::EolWindows);
    setTabIndents(true);
    setIndentationsUseTabs(false);
    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (!settingFromCode_ && !showsPart() && !refusingInsert_)
            emit userEdited(editorText());
    });
    SendScintilla(SCI_SETLEXER, SCLEX_CONTAINER);
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, &CellEditorWidget::styleText);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char*, int length, int, int, int, int, int, int) {
                if (type & SC_MOD_INSERTCHECK)
                    checkInsert(length);
                else if (type & SC_MOD_INSERTTEXT)
                    refusingInsert_ = false;  // the refused insert is over: it inserted nothing
            });
    connect(this, &QsciScintillaBase::SCN_MODIFYATTEMPTRO, this, &CellEditorWidget::refuseReadOnlyEdit);

    partNote_->setObjectName(QStringLiteral("PartNote"));
    partNote_->setAutoFillBackground(true);
    partNote_->setBackgroundRole(QPalette::ToolTipBase);
    partNote_->setForegroundRole(QPalette::ToolTipText);
    partNote_->setContentsMargins(4, 1, 4, 1);
    partNote_->hide();
}

void CellEditorWidget::changeEvent(QEvent* event)
{
    QsciScintilla::changeEvent(event);
    // QScintilla gives style 0 the widget's font and colours, greyed while disabled.
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        matchPieceStyles();
        break;
    default:
        break;
    }
}

void CellEditorWidget::resizeEvent(QResizeEvent* event)
{
    QsciScintilla::resizeEvent(event);
    if (partNote_->isVisible())
        showPartNote(true);
}

void CellEditorWidget::matchPieceStyles()
{
    static constexpr std::pair<unsigned int, unsigned int> kAttributes[] = {
        {SCI_STYLEGETSIZEFRACTIONAL, SCI_STYLESETSIZEFRACTIONAL},
        {SCI_STYLEGETWEIGHT, SCI_STYLESETWEIGHT},
        {SCI_STYLEGETITALIC, SCI_STYLESETITALIC},
        {SCI_STYLEGETUNDERLINE, SCI_STYLESETUNDERLINE},
        {SCI_STYLEGETFORE, SCI_STYLESETFORE},
        {SCI_STYLEGETBACK, SCI_STYLESETBACK},
        {SCI_STYLEGETEOLFILLED, SCI_STYLESETEOLFILLED},
        {SCI_STYLEGETCHARACTERSET, SCI_STYLESETCHARACTERSET},
        {SCI_STYLEGETCASE, SCI_STYLESETCASE},
        {SCI_STYLEGETVISIBLE, SCI_STYLESETVISIBLE},
        {SCI_STYLEGETCHANGEABLE, SCI_STYLESETCHANGEABLE},
        {SCI_STYLEGETHOTSPOT, SCI_STYLESETHOTSPOT},
    };
    const QByteArray font = styleFont(0);
    // A style set, even to what it was, makes Scintilla measure the text anew: only changes are set.
    for (const char style : kPieceStyles) {
        for (const auto& [get, set] : kAttributes) {
            const long value = SendScintilla(get, 0L);
            if (SendScintilla(get, style) != value)
                SendScintilla(set, style, value);
        }
        if (styleFont(style) != font)
            SendScintilla(SCI_STYLESETFONT, style, font.constData());
    }
}

QByteArray CellEditorWidget::styleFont(int style) const
{
    // Scintilla copies the name without asking for room (and cannot be asked its length): a font
    // family's name is a few dozen bytes.
    char name[1024] = {};
    SendScintilla(SCI_STYLEGETFONT, style, static_cast<void*>(name));
    return QByteArray(name, qsizetype(strnlen(name, sizeof name - 1)));
}

bool CellEditorWidget::extendsText(const QByteArray& bytes) const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    if (length == 0 || length > bytes.size())
        return false;
    const auto* current = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return std::memcmp(current, bytes.constData(), std::size_t(length)) == 0;
}

bool CellEditorWidget::isLongText() const
{
    return SendScintilla(SCI_GETLENGTH) >= kLongText;
}

void CellEditorWidget::styleText(int end)
{
    long start = SendScintilla(SCI_GETENDSTYLED);
    if (end <= start)
        return;
    const bool pieces = isLongText();
    const long cacheSize = pieces ? kLongTextPieces : kShortTextPieces;
    if (SendScintilla(SCI_GETPOSITIONCACHE) != cacheSize)
        SendScintilla(SCI_SETPOSITIONCACHE, cacheSize);
    if (!pieces) {
        SendScintilla(SCI_STARTSTYLING, start);
        SendScintilla(SCI_SETSTYLING, end - start, 0L);
        return;
    }
    matchPieceStyles();
    // The pieces of a word are counted from its start.
    const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    while (start > 0 && !isSpace(text[start - 1]))
        --start;
    const char before = start > 0 ? char(SendScintilla(SCI_GETSTYLEAT, start - 1)) : char(0);
    const QByteArray styles = pieceStyles(QByteArrayView(text + start, end - start), before);
    SendScintilla(SCI_STARTSTYLING, start);
    SendScintilla(SCI_SETSTYLINGEX, styles.size(), styles.constData());
}

QString CellEditorWidget::editorText() const
{
    return scintillaText(*this);
}

void CellEditorWidget::setEditorText(const QString& text)
{
    SendScintilla(SCI_SETREADONLY, 0L);
    showPartNote(false);
    replaceText(text);
}

void CellEditorWidget::setEditorPart(const QString& part, qsizetype wholeLength)
{
    // A cell that grew at its end (a key typed on the grid) keeps the part shown, caret and scroll too.
    const QByteArray bytes = part.toUtf8();
    if (!showsPart() || SendScintilla(SCI_GETLENGTH) != bytes.size() || !extendsText(bytes)) {
        SendScintilla(SCI_SETREADONLY, 0L);
        showPartNote(false);
        replaceText(part);
        SendScintilla(SCI_SETREADONLY, 1L);
    }
    partNote_->setText(partNoteText(part.size(), wholeLength));
    showPartNote(true);
}

bool CellEditorWidget::showsPart() const
{
    return !partNote_->isHidden();
}

void CellEditorWidget::showPartNote(bool shown)
{
    if (!shown) {
        if (showsPart()) {
            partNote_->hide();
            setViewportMargins(0, 0, 0, 0);
        }
        return;
    }
    // The word stands in a strip of its own above the text, beside the scroll bar: it covers neither.
    const int height = partNote_->sizeHint().height();
    const QRect area = contentsRect();
    const QScrollBar* bar = verticalScrollBar();
    const int width = area.width() - (bar->isVisibleTo(this) ? bar->width() : 0);
    partNote_->setGeometry(area.left(), area.top(), width, height);
    setViewportMargins(0, height, 0, 0);
    partNote_->show();
}

void CellEditorWidget::checkInsert(int length)
{
    if (settingFromCode_)
        return;
    // Scintilla tells the insert's length in bytes of UTF-8 but not its text: a text has at least as
    // many bytes as UTF-16 units, so its bytes count in full. The editor's own text is counted in units
    // only near the limit.
    const long bytes = SendScintilla(SCI_GETLENGTH);
    if (bytes + length <= kEditorTextLimit)
        return;
    const auto* current = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    if (utf16Length(current, bytes) + length <= kEditorTextLimit)
        return;
    SendScintilla(SCI_CHANGEINSERTION, 0UL, "");
    refusingInsert_ = true;
    // The message waits until Scintilla has finished the insert it is in the middle of.
    QMetaObject::invokeMethod(this, [] { host().message(kTextTooLongForEditor); }, Qt::QueuedConnection);
}

void CellEditorWidget::refuseReadOnlyEdit()
{
    // One key may try several changes (a typed character replaces the selection): one word for them,
    // once Scintilla has finished the key.
    if (std::exchange(readOnlyWordPending_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            readOnlyWordPending_ = false;
            host().message(kCellShownReadOnly);
        },
        Qt::QueuedConnection);
}

void CellEditorWidget::replaceText(const QString& text)
{
    const QScopedValueRollback fromCode(settingFromCode_, true);
    // Text set from code is no edit to undo: neither the old text nor the new one is copied for it.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    try {
        putText(text);
    } catch (const std::bad_alloc&) {
        // Scintilla refuses every later change to a document that ran out of memory part-way, and
        // no part of a cell may stand in the editor as the whole: the editor starts on an empty one.
        setDocument(QsciDocument());
        setEolMode(QsciScintilla::EolWindows);
        SendScintilla(SCI_SETWRAPMODE, SC_WRAP_WORD);
        throw;
    }
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
}

void CellEditorWidget::putText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const bool longText = bytes.size() >= kLongText;
    if (longText && extendsText(bytes)) {
        // A key typed on the grid adds to the end: the text before it keeps its measured pieces.
        const long length = SendScintilla(SCI_GETLENGTH);
        SendScintilla(SCI_APPENDTEXT, bytes.size() - length, bytes.constData() + length);
        SendScintilla(SCI_SETEMPTYSELECTION, 0);
        SendScintilla(SCI_SETFIRSTVISIBLELINE, 0);
    } else if (longText) {
        // A wrapping editor lays out a new line at once, before it is styled: a long one is laid
        // out only once it has its pieces.
        SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
        setScintillaText(*this, bytes);
        SendScintilla(SCI_COLOURISE, 0, -1);
        SendScintilla(SCI_SETWRAPMODE, SC_WRAP_WORD);
    } else {
        setScintillaText(*this, bytes);
    }
}

bool CellEditorWidget::isEditorEnabled() const
{
    return isEnabled();
}

void CellEditorWidget::setEditorEnabled(bool enabled)
{
    const bool hadKeyboard = !enabled && hasFocus();
    setEnabled(enabled);
    if (hadKeyboard)
        emit keyboardReleased();
}

void CellEditorWidget::releaseKeys(const QList<QKeySequence>& keys)
{
    QSet<int> released;
    for (const QKeySequence& key : keys) {
        if (!key.isEmpty())
            released.insert(key[0].toCombined());
    }
    // A key the editor binds claims the key press before any shortcut of the window sees it.
    for (QsciCommand* command : standardCommands()->commands()) {
        if (released.contains(command->key()))
            command->setKey(0);
        if (released.contains(command->alternateKey()))
            command->setAlternateKey(0);
    }
}

}  // namespace korvel
