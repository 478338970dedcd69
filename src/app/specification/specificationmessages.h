#pragma once

#include "main/recordtimeconfirmation.h"

#include <QString>

// The texts of the commands that enter lines into an order and delete them.
namespace specification_messages {

inline const RecordTimeTexts kEnterAll{
    QStringLiteral("Изменение заказа"),
    QStringLiteral("Вы уверены, что нужно внести данные в спецификацию выбранного заказа?"),
    QStringLiteral("Изменение отменено"), QStringLiteral("Изменение спецификации заказа")};
inline const RecordTimeTexts kEnterSelected{
    QStringLiteral("Изменение заказа"),
    QStringLiteral("Вы уверены, что нужно внести выбранную строку данныч в спецификацию выбранного заказа?"),
    QStringLiteral("Изменение отменено"), QStringLiteral("Изменение спецификации  заказа")};
inline const RecordTimeTexts kDeleteLine{
    QStringLiteral("Удаление записи"),
    QStringLiteral("Вы уверены, что необходимо удалить выбранную в спецификации запись?"),
    QStringLiteral("Удаление отменено"), QStringLiteral("Удаление записи")};
inline const RecordTimeTexts kDeleteLines{
    QStringLiteral("Удаление записи"),
    QStringLiteral("Вы уверены, что необходимо удалить выбранные в спецификации записи?"),
    QStringLiteral("Удаление отменено"), QStringLiteral("Удаление записи")};

inline const QString kEntered = QStringLiteral("Внесено в заказ с id=");
inline const QString kEnterFailed = QStringLiteral("Возможно слишком большой текст в вводимом поле");
inline const QString kLineDeleted = QStringLiteral("Запись  удалена");
inline const QString kLinesDeleted = QStringLiteral("Записи  удалены");

inline const QString kNoOrder =
    QStringLiteral("Не выбран заказ. Выберите заказ в таблице заказов и повторите; ничего не записано.");

// The order whose specification is shown is no longer in the database.
inline QString orderMissing(qint64 orderId)
{
    return QStringLiteral(
               "Заказа с id=%1 больше нет в базе данных: его спецификацию изменить нельзя. "
               "Выберите заказ в таблице заказов.")
        .arg(orderId);
}

// Closes a deletion of lines whose order had been deleted.
inline QString orderGone(qint64 orderId)
{
    return QStringLiteral("Заказа с id=%1 больше нет в базе данных: суммы заказа не записаны.").arg(orderId);
}

// A deletion the database refused; the transaction left everything as it was.
inline QString deleteFailed(const QString &reason)
{
    return QStringLiteral(
               "Не удалось удалить строки спецификации: база данных не приняла изменение (%1). "
               "Ничего не изменено.")
        .arg(reason);
}

// The change is stored, but a list could not be read again.
inline QString refreshFailed(const QString &reason)
{
    return QStringLiteral(
               "Изменение записано, но таблицы не удалось обновить (%1). "
               "Выберите заказ в таблице заказов ещё раз.")
        .arg(reason);
}

}  // namespace specification_messages
