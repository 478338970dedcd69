#include "selmatform.h"

#include "mainform.h"

SelMatForm::SelMatForm(MainForm &main, QWidget *parent) : QWidget(parent, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("F_sel_mat"));
    setWindowTitle(QStringLiteral("Выбор материала"));
}
