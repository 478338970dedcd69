#pragma once

#include <QString>

// The texts the catalogue windows and their pop-up menus show.
namespace catalogue_messages {

inline const QString kNoChangeData = QStringLiteral("Осутствуют данные для внесения изменений");
inline const QString kChangeCaption = QStringLiteral("Изменение записи");
inline const QString kChangeQuestion =
    QStringLiteral("Внести изменения из заданного ниже текста в выбранную в таблице запись?");
inline const QString kChangeCancelled = QStringLiteral("Изменения отменены");

inline const QString kDeleteCaption = QStringLiteral("Удаление записи");
inline const QString kDeleteQuestion = QStringLiteral("Удалить выбранную в таблице запись?");
inline const QString kDeleteCancelled = QStringLiteral("Удаление отменено");
inline const QString kDeleted = QStringLiteral("Запись  удалена");
// The editable grids' own confirmation of Ctrl+Del.
inline const QString kGridDeleteQuestion = QStringLiteral("Удалить запись?");

// A command that needs the current record of a list that has none (an empty table).
inline const QString kNoRecord = QStringLiteral("Не выбрана запись в таблице");
inline const QString kNoProduct = QStringLiteral("Не выбран (не создан) продукт");
inline const QString kNoMaterial = QStringLiteral("Не выбран (не создан) материал");
inline const QString kNoPaint = QStringLiteral("Не выбрана (не создана) краска");

}  // namespace catalogue_messages
