#include "packetdelform.h"

#include "mainform.h"

PacketDelForm::PacketDelForm(MainForm &main, QWidget *parent) : QWidget(parent, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("Packetdel"));
    setWindowTitle(QStringLiteral("Пакетное удаление"));
}
