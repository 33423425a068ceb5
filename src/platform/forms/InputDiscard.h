#pragma once
// Throwing away keyboard and mouse input that queued up while a command ran,
// so that held keys do not pile up behind a slow photo.

void DiscardPendingInput();
void DiscardPendingKeys();
