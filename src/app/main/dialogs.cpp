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

QColor Dialogs::colour(const QString &, const QColor &)
{
    return {};
}

int Dialogs::exec(QDialog &)
{
    return QDialog::Rejected;
}
