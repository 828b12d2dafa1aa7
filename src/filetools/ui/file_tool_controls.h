#pragma once

#include <QList>
#include <QString>
#include <QStyle>

#include <functional>
#include <optional>

class QRadioButton;
class QToolButton;
class QWidget;

// Controls the CSV file tools' windows build alike.
namespace korvel {

// One tool button: object name, hint, what a click does (nothing when empty) and its icon; a button
// without an icon shows its hint as its text.
struct ToolButtonSpec {
    const char* name;
    QString hint;
    std::function<void()> run;
    std::optional<QStyle::StandardPixmap> icon = std::nullopt;
};

// The buttons, in order, as children of `parent`; the caller places them.
QList<QToolButton*> makeToolButtons(QWidget* parent, const QList<ToolButtonSpec>& specs);

// An exclusive "ANSI" / "UTF8" pair, UTF8 checked.
struct EncodingPair {
    QRadioButton* ansi;
    QRadioButton* utf8;
};
EncodingPair encodingPair(const char* ansiName, const char* utf8Name, QWidget* parent);

}  // namespace korvel
