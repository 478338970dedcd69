/*
 * A top-level window that only keeps the main form and sets its name and title.
 */
#include "selpaintform.h"

#include "mainform.h"

SelPaintForm::SelPaintForm(MainForm &main, QWidget *parent) : QWidget(parent, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("f_sel_paint"));
    setWindowTitle(QStringLiteral("Выбор краски"));
}
