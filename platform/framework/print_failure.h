// The message for a print run the printer refused to start.
#pragma once

class CDocument;
class QPrinter;

// "Failed to print document.", then the document's file (its title while
// it has none) and why the printer did not start.
void AfxReportPrintFailure(const CDocument* pDocument, QPrinter* pPrinter);

// How many print runs have failed in this process: what /p on the command
// line, which cannot wait for an answer, goes by.
int AfxPrintFailures();
