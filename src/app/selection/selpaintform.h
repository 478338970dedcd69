#pragma once

#include "selection/pickerform.h"

class AppContext;

// The paint picker of the project table: Enter and a double click both give the
// line its paint and close the picker. Its grid is read-only.
class SelPaintForm : public PickerForm
{
    Q_OBJECT
public:
    explicit SelPaintForm(AppContext &context, QWidget *parent = nullptr);
};
