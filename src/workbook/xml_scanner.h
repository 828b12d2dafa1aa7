#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstring>

class QIODevice;

// A fast pull reader of the UTF-8 XML that spreadsheet parts are made of, for the large parts of a
// workbook (worksheet, shared strings): elements with attributes, text with entity and character
// references, CDATA; comments and processing instructions are passed by. Document type declarations
// are refused, so no entity can expand. The input is read block by block.
namespace korvel {

class XmlScanner {
public:
    enum Token { StartElement, EndElement, Text, EndOfDocument, Invalid };

    explicit XmlScanner(QIODevice* device) : device_(device) {}

    // The next token; a self-closing element gives StartElement then EndElement. Invalid (with
    // errorString()) for malformed XML or a failed read, EndOfDocument after the root element.
    Token next();

    // The local name (no namespace prefix) of the element just started or ended.
    QByteArrayView name() const { return name_; }
    template <qsizetype N>
    bool nameIs(const char (&local)[N]) const
    {
        return name_.size() == N - 1 && std::memcmp(name_.data(), local, N - 1) == 0;
    }
    // The value of the started element's attribute of that local name; empty when it has none.
    QString attribute(QByteArrayView localName) const;
    // The same as written (references left as they are), valid until the next token.
    QByteArrayView rawAttribute(QByteArrayView localName) const;
    // The text of a Text token, references decoded and line breaks made LF as XML has them.
    QString text() const;
    // The text inside the element just started, up to its end (nested elements' text included).
    QString readElementText();
    // Passes by the rest of the element just started.
    void skipElement();

    QString errorString() const { return error_; }

private:
    bool ensure(qsizetype count);
    qsizetype find(QByteArrayView what, qsizetype from);
    qsizetype findTagEnd(qsizetype from);
    Token fail(const QString& why);
    bool parseTag(qsizetype end);

    QIODevice* device_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool eof_ = false;
    bool started_ = false;
    bool pendingEnd_ = false;
    bool rawText_ = false;  // CDATA: no references
    int depth_ = 0;
    // Views into buffer_, valid until the next token.
    QByteArrayView name_;
    QByteArrayView text_;
    QList<std::pair<QByteArrayView, QByteArrayView>> attributes_;  // local name, raw value
    QString error_;
};

}  // namespace korvel
