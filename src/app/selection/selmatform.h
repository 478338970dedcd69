#pragma once

#include "selection/pickerform.h"

class AppContext;
class CatalogueMenu;

// The material picker of the project table. A double click gives a line its
// material and leaves the picker open for the next line; Enter closes it. The
// grid carries a materials menu that deletes or shows the material chosen in
// this grid.
class SelMatForm : public PickerForm
{
    Q_OBJECT
public:
    explicit SelMatForm(AppContext &context, QWidget *parent = nullptr);

    CatalogueMenu *pm2;
};
