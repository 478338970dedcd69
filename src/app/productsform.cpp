#include "productsform.h"

#include "mainform.h"

ProductsForm::ProductsForm(MainForm &main, QWidget *parent) : QWidget(parent, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("f_products"));
    setWindowTitle(QStringLiteral("Изделия"));
}
