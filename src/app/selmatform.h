#pragma once

#include <QWidget>

class MainForm;

// The material picker of the project table.
class SelMatForm : public QWidget
{
    Q_OBJECT
public:
    explicit SelMatForm(MainForm &main, QWidget *parent = nullptr);

private:
    MainForm &m_main;
};
