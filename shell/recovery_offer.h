// At start, the drawings that ended processes left as recovery copies.
#pragma once

#include "platform/framework/doc_template.h"

// Asks "Recover N drawings?" when copies of ended processes exist. Yes opens
// each as a modified document under its old title: in a document of its own
// where the template makes several, else the newest in the one document
// (the rest stay for a later start). No discards them. Guarded: building a
// drawing writes its store.
void OfferRecovery(CDocTemplate* pTemplate);
