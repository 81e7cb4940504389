/*
 * Looks for recovery copies, asks one question about them all, and on Yes loads them into
 * documents of the given template. The kind of template decides how many can be offered.
 */
#include "shell/recovery_offer.h"

#include <string>

#include "drawing/quillo_doc.h"
#include "drawing/recovery_folder.h"
#include "platform/framework/message_box.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/window_styles.h"

namespace {

// A template that makes several documents gives each drawing one of its own.
bool MakesSeveralDocuments(CDocTemplate* pTemplate) {
    return dynamic_cast<CMultiDocTemplate*>(pTemplate) != nullptr;
}

CQuilloDoc* DocumentFor(CDocTemplate* pTemplate, bool multipleDocuments) {
    // A null path asks the template for a new, untitled document; the other branch reuses the
    // document that is already open.
    if (multipleDocuments)
        return dynamic_cast<CQuilloDoc*>(pTemplate->OpenDocumentFile(nullptr));
    POSITION pos = pTemplate->GetFirstDocPosition();
    return pos ? dynamic_cast<CQuilloDoc*>(pTemplate->GetNextDoc(pos)) : nullptr;
}

} // namespace

void OfferRecovery(CDocTemplate* pTemplate) {
    const bool multipleDocuments = MakesSeveralDocuments(pTemplate);
    // Stays alive until the function returns. Answering No leaves without a call to Keep.
    OrphanedCopies orphans;
    const auto& copies = orphans.Copies();
    if (copies.empty())
        return;
    // With three copies, a single-document program offers 1, recovers copies[0] and keeps the
    // other two; a multi-document program offers all 3.
    const size_t offered = multipleDocuments ? copies.size() : 1;
    const std::string question = "Recover " + std::to_string(offered) + " drawings?";
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    for (size_t i = 0; i < copies.size(); ++i) {
        if (i >= offered) {
            orphans.Keep(copies[i].path);
            continue;
        }
        if (CQuilloDoc* doc = DocumentFor(pTemplate, multipleDocuments))
            doc->Recover(copies[i].drawing, CString::FromQString(copies[i].title));
    }
}
