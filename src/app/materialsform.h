/*
 * Declares the materials catalogue window that holds a reference to the main form.
 */
#pragma once

#include <QWidget>

class MainForm;

// The materials catalogue.
class MaterialsForm : public QWidget
{
    Q_OBJECT
public:
    explicit MaterialsForm(MainForm &main, QWidget *parent = nullptr);

private:
    MainForm &m_main;
};
