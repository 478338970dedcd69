#include "materialsform.h"

#include "mainform.h"

MaterialsForm::MaterialsForm(MainForm &main, QWidget *parent) : QWidget(parent, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("f_materials"));
    setWindowTitle(QStringLiteral("Материалы"));
}
