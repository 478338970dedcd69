#pragma once

#include "main/appcontext.h"
#include "db/maindata.h"
#include "main/mainform.h"
#include "silentdialogs.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <utility>

// Counts the paints of the widgets it filters.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

// The main window over the database of a program folder, with the data, the
// application context and the dialogs (BenchDialogs, made from the arguments
// after the folder) it runs on. The connection closes before the window goes.
template <class BenchDialogs = SilentDialogs>
struct MainWindowFixture
{
    template <class... DialogArguments>
    explicit MainWindowFixture(const QString &folder, DialogArguments &&...arguments)
        : dialogs(std::forward<DialogArguments>(arguments)...), context(data, dialogs, folder), main(context, {})
    {}
    ~MainWindowFixture() { data.closeConnection(); }

    // Shows the window and lets it paint.
    void show()
    {
        main.show();
        QApplication::processEvents();
    }

    BenchDialogs dialogs;
    MainData data;
    AppContext context;
    MainForm main;
};
