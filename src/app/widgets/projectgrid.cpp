#include "projectgrid.h"

ProjectGrid::ProjectGrid(QWidget *parent) : QTableWidget(1, 19, parent) {}
