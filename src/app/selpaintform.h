#pragma once

#include <QWidget>

class MainForm;

// The paint picker of the project table.
class SelPaintForm : public QWidget
{
    Q_OBJECT
public:
    explicit SelPaintForm(MainForm &main, QWidget *parent = nullptr);

private:
    MainForm &m_main;
};
