#pragma once

#include <QWidget>

class MainForm;

// The selection window: a product, a material and a paint chosen and added to the project as a priced line.
class NewCardForm : public QWidget
{
    Q_OBJECT
public:
    explicit NewCardForm(MainForm &main, QWidget *parent = nullptr);

private:
    MainForm &m_main;
};
