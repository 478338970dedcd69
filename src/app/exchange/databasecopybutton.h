#pragma once

#include <QToolButton>

class AppContext;
class QAction;

// The main window's database commands, "Резервная копия…" and "Восстановить из
// копии…", the path of the database file in use and "Открыть папку базы данных",
// behind one small menu button on the tab bar, just left of the stop
// button, which it follows when the window is resized.
class DatabaseCopyButton : public QToolButton
{
    Q_OBJECT
public:
    DatabaseCopyButton(AppContext &context, QWidget *stopButton);

    QAction *actBackup;
    QAction *actRestore;
    // "Файл базы: <path>", for reading only.
    QAction *actDatabaseFile;
    QAction *actOpenFolder;

public slots:
    // Saves a consistent copy of the open database into a file the user picks,
    // c_tamrik-YYYY-MM-DD_HH-MM.db beside the database by default.
    void backupClick();
    // Replaces the database with a copy the user picks, after checking that it is a
    // database of this program and keeping the current one as c_tamrik.db.bak;
    // every list is reopened.
    void restoreClick();
    // Opens the folder of the database file in the desktop's file manager.
    void openFolderClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    QString databasePath() const;

    AppContext &m_context;
    QWidget *m_stop;
};
