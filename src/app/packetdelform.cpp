/*
 * Builds the batch-deletion window as a top-level window that keeps the application context,
 * setting only its object name and title.
 */
#include "packetdelform.h"

#include "appcontext.h"

PacketDelForm::PacketDelForm(AppContext &context, QWidget *parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("Packetdel"));
    setWindowTitle(QStringLiteral("Пакетное удаление"));
}
