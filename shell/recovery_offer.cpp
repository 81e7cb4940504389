/*
 * Turns the copies left by ended processes into open documents, or leaves or drops them as the
 * user answers. The template decides how many can be offered at once, and each copy's fate is then
 * set by calls to Keep or Remove on one OrphanedCopies object.
 */
#include "shell/recovery_offer.h"

#include <span>

#include "drawing/quillo_doc.h"
#include "drawing/recovery_folder.h"
#include "shell/recovery_question.h"

namespace {

// A template that makes several documents gives each drawing one of its own.
bool MakesSeveralDocuments(CDocTemplate* pTemplate) {
    return dynamic_cast<CMultiDocTemplate*>(pTemplate) != nullptr;
}

CQuilloDoc* DocumentFor(CDocTemplate* pTemplate, bool multipleDocuments) {
    if (multipleDocuments)
        return dynamic_cast<CQuilloDoc*>(pTemplate->OpenDocumentFile(nullptr));
    // A single-document template already has its document from the start-up command, so that one
    // is reused; null when there is none.
    POSITION pos = pTemplate->GetFirstDocPosition();
    return pos ? dynamic_cast<CQuilloDoc*>(pTemplate->GetNextDoc(pos)) : nullptr;
}

} // namespace

void OfferRecovery(CDocTemplate* pTemplate) {
    const bool multipleDocuments = MakesSeveralDocuments(pTemplate);
    OrphanedCopies orphans;
    const auto& copies = orphans.Copies();
    if (copies.empty())
        return;
    // With three copies and a single-document template, one is offered and two are kept before the
    // question, whatever the answer.
    const size_t offered = multipleDocuments ? copies.size() : 1;
    const std::span<const OrphanedCopy> listed(copies.data(), offered);
    for (size_t i = offered; i < copies.size(); ++i)
        orphans.Keep(copies[i].path);
    switch (AskToRecover(listed, copies.size() - offered)) {
    case RecoveryAnswer::Discard:
        // No Keep here: that is all that separates Discard from Later.
        return;
    case RecoveryAnswer::Later:
        for (const OrphanedCopy& copy : listed)
            orphans.Keep(copy.path);
        return;
    case RecoveryAnswer::Recover:
        for (const OrphanedCopy& copy : listed) {
            CQuilloDoc* doc = DocumentFor(pTemplate, multipleDocuments);
            // A copy is given up only after its drawing was recovered; without a document, or when
            // Recover fails, it is kept.
            if (doc &&
                doc->Recover(copy.drawing, CString::FromQString(copy.title), copy.file.constData()))
                orphans.Remove(copy.path);
            else
                orphans.Keep(copy.path);
        }
    }
}
