#pragma once

#include <QToolButton>

class AppContext;
class QAction;

// The main window's database commands, "Резервная копия…" and "Восстановить из
// копии…", behind one small menu button on the tab bar, just left of the stop
// button, which it follows when the window is resized.
class DatabaseCopyButton : public QToolButton
{
    Q_OBJECT
public:
    DatabaseCopyButton(AppContext &context, QWidget *stopButton);

    QAction *actBackup;
    QAction *actRestore;

public slots:
    // Saves a consistent copy of the open database into a file the user picks,
    // c_tamrik-YYYY-MM-DD_HH-MM.db beside the program by default.
    void backupClick();
    // Replaces the database with a copy the user picks, after checking that it is a
    // database of this program and keeping the current one as c_tamrik.db.bak;
    // every list is reopened.
    void restoreClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    AppContext &m_context;
    QWidget *m_stop;
};
