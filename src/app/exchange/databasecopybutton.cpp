/*
 * A menu button on the main window, just left of the stop button and sharing its parent, with
 * backup, restore, a read-only line showing the database file, and a command to open its folder.
 * An event filter on the stop button moves this button whenever the stop button moves or is
 * resized. Backup copies the open connection into a file the user picks. Restore checks the chosen
 * file, asks for confirmation, replaces the database, reopens the open lists and emits
 * databaseReplaced, so that other parts can refresh.
 */
#include "exchange/databasecopybutton.h"

#include "main/appcontext.h"
#include "db/backup.h"
#include "db/dberror.h"
#include "db/maindata.h"
#include "files/datalocation.h"
#include "main/dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>

namespace {

const QString kFilter = QStringLiteral("База данных (*.db);;Все файлы (*)");

}  // namespace

// The parent is the stop button's parent, so both are siblings and m_stop->x() is in this button's
// own coordinates.
DatabaseCopyButton::DatabaseCopyButton(AppContext &context, QWidget *stopButton)
    : QToolButton(stopButton->parentWidget()), m_context(context), m_stop(stopButton)
{
    setObjectName(QStringLiteral("btnDatabaseCopy"));
    setText(QStringLiteral("База данных"));
    setToolTip(QStringLiteral("Резервная копия базы данных, восстановление из копии и файл базы"));
    setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmDatabaseCopy"));
    actBackup = menu->addAction(QStringLiteral("Резервная копия…"), this, &DatabaseCopyButton::backupClick);
    actBackup->setObjectName(QStringLiteral("actBackup"));
    actRestore = menu->addAction(QStringLiteral("Восстановить из копии…"), this, &DatabaseCopyButton::restoreClick);
    actRestore->setObjectName(QStringLiteral("actRestore"));
    menu->addSeparator();
    // A disabled action serves as a label; its text is filled by showPath.
    actDatabaseFile = menu->addAction(QString());
    actDatabaseFile->setObjectName(QStringLiteral("actDatabaseFile"));
    actDatabaseFile->setEnabled(false);
    actOpenFolder =
        menu->addAction(QStringLiteral("Открыть папку базы данных"), this, &DatabaseCopyButton::openFolderClick);
    actOpenFolder->setObjectName(QStringLiteral("actOpenFolder"));
    // The file in use may change its name only with the start of the program, yet
    // the menu reads it each time it opens, so that it never shows a stale one.
    const auto showPath = [this] {
        actDatabaseFile->setText(QStringLiteral("Файл базы: ") + QDir::toNativeSeparators(databasePath()));
    };
    // The path is read again each time the menu opens; the direct call fills it for the first
    // showing.
    connect(menu, &QMenu::aboutToShow, this, showPath);
    showPath();
    setMenu(menu);
    m_stop->installEventFilter(this);
    place();
}

bool DatabaseCopyButton::eventFilter(QObject *watched, QEvent *event)
{
    // Both moves and resizes of the stop button change where this button belongs.
    if (watched == m_stop && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QToolButton::eventFilter(watched, event);
}

void DatabaseCopyButton::place()
{
    const QSize size(sizeHint().width(), fontMetrics().height() + 8);
    resize(size);
    // x is the stop button's x less this button's width and 6 pixels: a stop button at 1100 and a
    // width of 120 give 974; y stays at 1.
    move(m_stop->x() - size.width() - 6, 1);
    raise();
}

QString DatabaseCopyButton::databasePath() const
{
    // With no database path, the expected file in the data folder is used instead, so the menu
    // line and the folder command still have a path.
    const QString open = m_context.data().db.path();
    return open.isEmpty() ? m_context.dataFolder() + DataLocation::kDatabaseFile : open;
}

void DatabaseCopyButton::openFolderClick()
{
    m_context.dialogs().showFolder(QFileInfo(databasePath()).absolutePath());
}

void DatabaseCopyButton::backupClick()
{
    Dialogs &dialogs = m_context.dialogs();
    const QString path =
        dialogs.saveFileName(QStringLiteral("Резервная копия базы данных"),
                             m_context.dataFolder() + defaultBackupName(QDateTime::currentDateTime()), kFilter);
    if (path.isEmpty())
        return;
    try {
        {
            // The inner scope destroys the progress box before the success message appears.
            const std::unique_ptr<WorkProgress> copying =
                dialogs.progress(QStringLiteral("Резервная копия в файл %1…").arg(path));
            backupDatabase(m_context.data().db.connection(), path, copying->report());
        }
        dialogs.message(QStringLiteral("Резервная копия сохранена в файл %1").arg(path));
    } catch (const WorkCancelled &) {
        dialogs.message(QStringLiteral("Резервная копия не сохранена: копирование отменено."));
    } catch (const DbError &error) {
        dialogs.error(QStringLiteral("Резервная копия не сохранена: ") + error.message());
    }
}

void DatabaseCopyButton::restoreClick()
{
    Dialogs &dialogs = m_context.dialogs();
    MainData &mainData = m_context.data();
    const QString path =
        dialogs.openFileName(QStringLiteral("Восстановить базу данных из копии"), m_context.dataFolder(), kFilter);
    if (path.isEmpty())
        return;
    // The live path is taken before the restore and used both in the question and in the final
    // message for the kept copy.
    const QString live = mainData.db.path();
    try {
        // The chosen file is checked before the question, so a file that fails the check is
        // refused with the database untouched.
        checkDatabaseFile(path);
    } catch (const DbError &error) {
        dialogs.message(error.message() + QStringLiteral("\nБаза данных не изменена."));
        return;
    }
    // Answering No returns with nothing changed.
    if (!dialogs.question(QStringLiteral("Восстановление из копии"),
                          QStringLiteral("Заменить все данные программы данными из копии %1? Текущая база данных "
                                         "будет сохранена в файл %2.")
                              .arg(path, restoreKeptPath(live))))
        return;
    try {
        const std::unique_ptr<WorkProgress> restoring =
            dialogs.progress(QStringLiteral("Восстановление из копии %1…").arg(path));
        restoreDatabase(mainData.db.connection(), live, path, restoring->report());
    } catch (const WorkCancelled &) {
        dialogs.message(QStringLiteral("Восстановление отменено, база данных не изменена."));
        return;
    } catch (const DbError &error) {
        dialogs.error(QStringLiteral("База данных не восстановлена и не изменена: ") + error.message());
        return;
    }
    try {
        // A failure to reopen the lists is reported, yet the restore stands, so the signal and
        // success message still follow.
        mainData.reopenOpenLists();
    } catch (const DbError &error) {
        dialogs.error(error.message());
    }
    // Emitted after the lists are reopened, whether or not that reopening succeeded.
    emit m_context.databaseReplaced();
    dialogs.message(QStringLiteral("База данных восстановлена из копии %1. Прежние данные сохранены в файл %2.")
                        .arg(path, restoreKeptPath(live)));
}
