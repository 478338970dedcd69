#include "main/dialogs.h"

#include <QDialog>

QString Dialogs::openFileName(const QString &, const QString &, const QString &)
{
    return {};
}

QString Dialogs::saveFileName(const QString &, const QString &, const QString &)
{
    return {};
}

int Dialogs::exec(QDialog &)
{
    return QDialog::Rejected;
}
