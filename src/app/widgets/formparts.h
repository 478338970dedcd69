#pragma once

#include "widgets/datagrid.h"

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small pieces every window is built from.

// The family the program registers for "№" alone: Liberation Sans's sign, whose
// glyph reads as such at the windows' small sizes.
inline const QString kNumeroSignFamily = QStringLiteral("c_tamrik Numero");

// Tahoma at a size in pixels, the font of the program's windows; "№" comes from
// the family above.
QFont tahoma(int pixels, bool bold = false);

// A label at a place, as wide as its text.
QLabel *addLabel(QWidget *parent, int left, int top, const QString &text);
// A button with its object name, place, caption and hint.
QPushButton *addButton(QWidget *parent, const char *name, const QRect &place, const QString &caption,
                       const QString &hint = {});
// An edit field with its object name, place, initial text and hint.
QLineEdit *addEdit(QWidget *parent, const char *name, const QRect &place, const QString &text = {},
                   const QString &hint = {});

// Centres a window on the screen at its present size.
void centreOnScreen(QWidget *window);

// Columns without a width of their own (0) become as wide as their titles need
// in the given font, and never narrower than 64 pixels.
QList<DataGrid::Column> fittedToTitles(QList<DataGrid::Column> columns, const QFont &font);
