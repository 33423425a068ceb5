#pragma once
// Ends any open input-method conversion when a text-entry dialog closes:
// text being composed is committed to the dialog's field (or dropped when
// nothing takes it) and the candidate window goes, so the main window never
// inherits a half-finished conversion.

class QWidget;

void CloseInputMethod(QWidget* window);
// The same without the commit: text being composed is dropped.
void DropInputMethod();
