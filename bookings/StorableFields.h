#pragma once

#include <QString>

#include <initializer_list>

class QWidget;

// A field of a dialog whose text goes into the data file.
struct TStorableField
{
    QWidget *Field;
    QString Name; // as the message names the field
    QString Text;
};

// Whether the data file can hold the text of every enabled field. The first
// one, in the order given (the tab order), that it cannot hold is named in
// a message and gets the caret, so that the user changes it before anything
// is stored; a disabled field is the opener's to check.
bool CheckStorableFields(std::initializer_list<TStorableField> Fields);
