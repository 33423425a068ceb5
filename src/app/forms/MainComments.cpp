// The comment drawn over the view.
#include "app/forms/Main.h"

void TMainForm::RedrawAllComments() {}
void TMainForm::HideComments() {}
