#pragma once

#include <QWidget>

class MainForm;

// The paints and lacquers catalogue.
class PaintsForm : public QWidget
{
    Q_OBJECT
public:
    explicit PaintsForm(MainForm &main, QWidget *parent = nullptr);

private:
    MainForm &m_main;
};
