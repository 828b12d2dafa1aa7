#include "workbook/string_grid.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QList>

#include <algorithm>
#include <cstdint>

using namespace korvel;

namespace {

// Whether every stored cell of `row` is held one byte a character.
bool storedNarrow(const StringGrid& g, int row)
{
    for (int c = 0; c <= g.lastFilledColumn(row); ++c) {
        if (!g.cellView(c, row).isLatin1())
            return false;
    }
    return true;
}

// The rows of a grid as a plain model: what rowCells gives, trailing empty cells left out.
class RowModel {
public:
    RowModel(int cols, int rows) : cols_(cols), rows_(rows) {}

    void setCell(int col, int row, const QString& text)
    {
        if (col < 0 || col >= cols_ || row < 0 || row >= rows_.size())
            return;
        QStringList& r = rows_[row];
        while (r.size() <= col)
            r << QString();
        r[col] = text;
        trim(r);
    }
    void insertCell(int row, int col)
    {
        QStringList& r = rows_[row];
        if (col >= r.size())
            return;
        r.insert(col, QString());
        r = r.mid(0, cols_);
        trim(r);
    }
    void removeCell(int row, int col)
    {
        QStringList& r = rows_[row];
        if (col >= r.size())
            return;
        r.removeAt(col);
        trim(r);
    }
    void setColCount(int cols)
    {
        cols_ = cols;
        for (QStringList& r : rows_) {
            r = r.mid(0, cols_);
            trim(r);
        }
    }
    const QStringList& row(int r) const { return rows_[r]; }

private:
    static void trim(QStringList& r)
    {
        while (!r.isEmpty() && r.last().isEmpty())
            r.removeLast();
    }

    int cols_;
    QList<QStringList> rows_;
};

}  // namespace

// Random writes of texts of every form (ASCII, 0x80-0xFF, Cyrillic with and without characters
// Windows-1251 lacks, a surrogate pair, "") against a plain model; a copy taken now and then shares rows with the grid and must keep its cells while the
// grid goes on, widening shared rows among others.
TEST(StringGridWidths, WritesOfEitherWidthMatchAPlainModel)
{
    const QStringList texts = {u"a"_qs,     u"Café ©"_qs, u"\u00FF\u0080"_qs, u"Жук"_qs,     u""_qs,
                               u"x😀y"_qs, u"longer ASCII text here"_qs, u"é"_qs, u"ёлка и ель"_qs,
                               u"«Ёлка» — №5 ™"_qs, u"5 ₽"_qs};
    constexpr int kRows = 4;
    int cols = 7;
    StringGrid g(cols, kRows);
    RowModel model(cols, kRows);
    StringGrid copy;
    RowModel copyModel(0, 0);
    std::uint32_t seed = 2024;
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    for (int step = 0; step < 3000; ++step) {
        const int row = next(kRows), col = next(cols + 1);
        switch (next(8)) {
        case 0:
            g.insertCell(row, col);
            model.insertCell(row, col);
            break;
        case 1:
            g.removeCell(row, col);
            model.removeCell(row, col);
            break;
        case 2:
            cols = 3 + next(6);
            g.setColCount(cols);
            model.setColCount(cols);
            break;
        default: {
            const QString text = texts[next(int(texts.size()))];
            g.setCell(col, row, text);
            model.setCell(col, row, text);
        }
        }
        if (step % 23 == 0) {
            copy = g;
            copyModel = model;
        }
        for (int r = 0; r < kRows; ++r) {
            ASSERT_EQ(g.rowCells(r), model.row(r)) << "step " << step << " row " << r;
            ASSERT_EQ(copy.rowCells(r), copyModel.row(r)) << "step " << step << " row " << r;
        }
    }
}

// A row of Latin-1 text is stored narrow; other text widens it with its cells intact, and it stays
// wide; whole-row writes choose the width afresh; a copy sharing the row keeps its own.
TEST(StringGridWidths, RowsWidenOnlyWhenTheyMust)
{
    StringGrid g(6, 3);
    g.setRowCells(1, {u"1"_qs, u"Café"_qs, u"©\u00FF"_qs, u""_qs, u"end"_qs});
    g.setCell(2, 2, u"naïve"_qs);
    EXPECT_TRUE(storedNarrow(g, 1));
    EXPECT_TRUE(storedNarrow(g, 2));
    const StringGrid before(g);

    g.setCell(2, 1, u"Цена ©"_qs);
    EXPECT_EQ(g.rowCells(1), (QStringList{u"1"_qs, u"Café"_qs, u"Цена ©"_qs, u""_qs, u"end"_qs}));
    EXPECT_FALSE(g.cellView(1, 1).isLatin1());
    EXPECT_FALSE(g.cellView(4, 1).isLatin1());
    g.setCell(2, 1, u"plain"_qs);
    EXPECT_FALSE(g.cellView(2, 1).isLatin1());
    EXPECT_EQ(g.cell(2, 1), u"plain");
    EXPECT_TRUE(storedNarrow(g, 2));  // other rows keep their width

    // The copy made before still shares nothing that changed.
    EXPECT_TRUE(storedNarrow(before, 1));
    EXPECT_EQ(before.rowCells(1), (QStringList{u"1"_qs, u"Café"_qs, u"©\u00FF"_qs, u""_qs, u"end"_qs}));

    g.setRowCells(1, {u"1"_qs, u"again Latin-1"_qs});
    EXPECT_TRUE(storedNarrow(g, 1));
    g.setRowData(1, u"1Ёж"_qs, {1, 3});
    EXPECT_FALSE(g.cellView(1, 1).isLatin1());
    EXPECT_EQ(g.cell(1, 1), u"Ёж");
}

// Russian text is held one byte a character too, in Windows-1251; a character it lacks (the rouble
// sign, a Latin-1 accent) widens the row, cells intact, and a copy sharing the row keeps its own.
TEST(StringGridWidths, RussianRowsAreHeldOneByteACharacter)
{
    StringGrid g(5, 2);
    const QStringList russian = {u"1"_qs, u"«Ёлка» — №5"_qs, u"Цена ™"_qs, u"ASCII"_qs};
    g.setRowCells(1, russian);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(g.cellView(c, 1).isCp1251()) << c;
    EXPECT_EQ(g.rowCells(1), russian);
    g.setCell(4, 1, u"ещё"_qs);
    EXPECT_TRUE(g.cellView(4, 1).isCp1251());

    for (const QString& lacking : {u"100 ₽"_qs, u"Café"_qs}) {
        StringGrid w = g;
        w.setCell(2, 1, lacking);
        EXPECT_FALSE(w.cellView(1, 1).isCp1251());
        EXPECT_FALSE(w.cellView(1, 1).isLatin1());
        EXPECT_EQ(w.rowCells(1), (QStringList{u"1"_qs, u"«Ёлка» — №5"_qs, lacking, u"ASCII"_qs, u"ещё"_qs}));
        EXPECT_TRUE(g.cellView(2, 1).isCp1251());
        EXPECT_EQ(g.cell(2, 1), u"Цена ™");
    }
    // An empty row takes the narrowest form of its first text.
    g.setCell(3, 0, u"Ёж"_qs);
    EXPECT_TRUE(g.cellView(3, 0).isCp1251());

    // A row of ASCII (its number, say) takes Russian text in Windows-1251, its bytes as they were, also
    // when a copy shares it; a row with a Latin-1 accent goes to UTF-16.
    StringGrid n(3, 2);
    n.setCell(0, 0, u"7"_qs);
    n.setCell(0, 1, u"é"_qs);
    const StringGrid shared(n);
    n.setCell(1, 0, u"Ёж"_qs);
    n.setCell(1, 1, u"Ёж"_qs);
    EXPECT_TRUE(n.cellView(0, 0).isCp1251());
    EXPECT_EQ(n.rowCells(0), (QStringList{u"7"_qs, u"Ёж"_qs}));
    EXPECT_FALSE(n.cellView(0, 1).isCp1251() || n.cellView(0, 1).isLatin1());
    EXPECT_EQ(n.rowCells(1), (QStringList{u"é"_qs, u"Ёж"_qs}));
    EXPECT_TRUE(shared.cellView(0, 0).isLatin1());
    EXPECT_EQ(shared.rowCells(0), QStringList{u"7"_qs});
    EXPECT_EQ(shared.rowCells(1), QStringList{u"é"_qs});
}

// Comparisons go by characters whatever the width; view() gives UTF-16 either way.
TEST(StringGridWidths, CellTextComparesCharacters)
{
    const QByteArray latin = QByteArray("Caf\xE9 \xA9");
    const CellText narrow{QLatin1StringView(latin)};
    const QString wideText = u"Café ©"_qs;
    const CellText wide{QStringView(wideText)};
    struct Case {
        CellText cell;
        QString text;
        bool equal;
    };
    const Case cases[] = {
        {narrow, wideText, true},
        {wide, wideText, true},
        {narrow, u"Cafe ©"_qs, false},
        {narrow, u"Café"_qs, false},
        {narrow, u"Café ©!"_qs, false},
        {CellText(), QString(), true},
        {CellText(QLatin1StringView("")), QString(), true},
        {CellText(), u"x"_qs, false},
    };
    const QByteArray russianBytes("\xAB\xC5\xEB\xEA\xE0\xBB \x97 \xB9""5");  // "«Елка» — №5"
    const CellText russian = CellText::fromCp1251(russianBytes.constData(), russianBytes.size());
    const Case russianCases[] = {
        {russian, u"«Елка» — №5"_qs, true},
        {russian, u"«Елка» — №6"_qs, false},
        {russian, u"«Елка» - №5"_qs, false},
    };
    for (const Case& c : russianCases) {
        EXPECT_EQ(c.cell == c.text, c.equal);
        EXPECT_EQ(c.cell == CellText(QStringView(c.text)), c.equal);
    }
    EXPECT_EQ(russian.toString(), u"«Елка» — №5");
    QString russianScratch;
    EXPECT_EQ(russian.view(russianScratch), u"«Елка» — №5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.cell == c.text, c.equal);
        EXPECT_EQ(c.cell != QStringView(c.text), !c.equal);
        EXPECT_EQ(c.cell == CellText(QStringView(c.text)), c.equal);
    }
    EXPECT_TRUE(narrow == wide);
    EXPECT_TRUE(narrow.isLatin1());
    EXPECT_FALSE(wide.isLatin1());

    QString scratch;
    EXPECT_EQ(narrow.view(scratch), wideText);
    EXPECT_EQ(wide.view(scratch).utf16(), wide.utf16().utf16());  // no copy of UTF-16 text
    EXPECT_EQ(narrow.toString(), wideText);
    QString joined = u"<"_qs;
    narrow.appendTo(joined);
    wide.appendTo(joined);
    EXPECT_EQ(joined, u"<"_qs + wideText + wideText);
    EXPECT_EQ(narrow.visit([](auto text) { return text.size(); }), wideText.size());
}

// Rows numbered on several threads get their numbers, their other cells intact, whatever their form;
// a copy sharing the rows keeps its own numbers.
TEST(StringGridWidths, NumberRowsWritesEveryRowOnce)
{
    constexpr int kRows = 40000;  // pieces for several threads
    const QStringList texts = {u"plain"_qs, u"Цена ©"_qs, u"5 ₽"_qs, u"café"_qs};
    StringGrid g(3, kRows);
    for (int r = 0; r < kRows; ++r)
        g.setRowCells(r, {u"x"_qs, texts[r % texts.size()]});
    const StringGrid before(g);
    g.numberRows(5, kRows + 10);
    for (int r = 0; r < kRows; ++r) {
        ASSERT_EQ(g.cell(0, r), r < 5 ? u"x"_qs : QString::number(r)) << r;
        ASSERT_EQ(g.cell(1, r), texts[r % texts.size()]) << r;
        ASSERT_EQ(before.cell(0, r), u"x") << r;
    }
}
