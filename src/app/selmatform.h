#pragma once

#include "pickerform.h"

class AppContext;

// The material picker of the project table. A double click gives a line its
// material and leaves the picker open for the next line; Enter closes it. The
// grid carries the main window's materials menu.
class SelMatForm : public PickerForm
{
    Q_OBJECT
public:
    explicit SelMatForm(AppContext &context, QWidget *parent = nullptr);
};
