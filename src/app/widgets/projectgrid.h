#pragma once

#include <QTableWidget>

// The specification project: an editable table of 19 text columns.
class ProjectGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit ProjectGrid(QWidget *parent = nullptr);
};
