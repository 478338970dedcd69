/*
 * Helpers that build window pieces at fixed pixel places. They cover fonts, labels, and buttons
 * and edit fields that each carry an object name and hint. They also centre windows on the primary
 * screen and give grid columns default widths from their titles.
 */
#include "formparts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

QFont tahoma(int pixels, bool bold)
{
    // The program registers Tahoma without its "№", which is drawn from the
    // second family; every other character is Tahoma's.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), kNumeroSignFamily});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel *addLabel(QWidget *parent, int left, int top, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top);
    // adjustSize after the text is set makes the label exactly as wide as its text.
    label->adjustSize();
    return label;
}

QPushButton *addButton(QWidget *parent, const char *name, const QRect &place, const QString &caption,
                       const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setToolTip(hint);
    return button;
}

QLineEdit *addEdit(QWidget *parent, const char *name, const QRect &place, const QString &text, const QString &hint)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    edit->setToolTip(hint);
    return edit;
}

void centreOnScreen(QWidget *window)
{
    // Without a primary screen the window keeps its place.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QList<DataGrid::Column> fittedToTitles(QList<DataGrid::Column> columns, const QFont &font)
{
    const QFontMetrics metrics(font);
    for (DataGrid::Column &column : columns) {
        // Negative widths are fitted too. A 70-pixel title gives 86; a 30-pixel title gives 46,
        // which is raised to 64.
        if (column.width <= 0)
            column.width = std::max(64, metrics.horizontalAdvance(column.title) + 16);
    }
    return columns;
}
