#include "paintsform.h"

#include "mainform.h"

PaintsForm::PaintsForm(MainForm &main, QWidget *parent) : QWidget(parent, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("f_paints"));
    setWindowTitle(QStringLiteral("Лакокрасочные материалы"));
}
