#pragma once

#include <QSqlDatabase>

// Fills an empty database with the demo catalogues and two sample orders.
void loadDemoData(const QSqlDatabase &db);
