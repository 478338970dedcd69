/*
 * Builds the selection window as a top-level window, setting only its object name and title.
 */
#include "newcardform.h"

#include "mainform.h"

NewCardForm::NewCardForm(MainForm &main, QWidget *parent) : QWidget(parent, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("f_new_card"));
    setWindowTitle(QStringLiteral("Форма подбора"));
}
