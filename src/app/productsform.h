/*
 * Declares the product types catalogue window, which keeps a reference to the main form.
 */
#pragma once

#include <QWidget>

class MainForm;

// The product types catalogue.
class ProductsForm : public QWidget
{
    Q_OBJECT
public:
    explicit ProductsForm(MainForm &main, QWidget *parent = nullptr);

private:
    MainForm &m_main;
};
