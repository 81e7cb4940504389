// At start, the drawings that ended processes left as recovery copies.
#pragma once

#include "platform/framework/doc_template.h"

// Asks whether to recover them (shell/recovery_question.h) when copies of
// ended processes exist: all of them where the template makes several
// documents, else the newest, the rest staying for a later start. Recover
// opens each as a modified document under its old title and file, in a
// document of its own where the template makes several, else in the one
// document; the ended process's copy goes once the new document's own is on
// disk. Discard deletes the listed copies; Decide Later keeps them. Guarded:
// building a drawing writes its store.
void OfferRecovery(CDocTemplate* pTemplate);
